#pragma once
// The method and summary sections of the side panel until their panels exist: empty panel dialogs of
// the right kind, so the side panel already shows the three sections in their order.

#include "tvPanelInterfaces.h"

class qmMetaDoc;

// The dialog templates of the three sections.
inline constexpr int tckMethodTemplate = 208;
inline constexpr int tckColorBandTemplate = 204;
inline constexpr int tckSummaryTemplate = 207;

// Owned by the caller, deleted with tvDeletePanelDlg.
tvIPanelDlgCalculateMethod* tckNewPlaceholderMethodPanel(qmMetaDoc* document);
tvIPanelDlgSummary* tckNewPlaceholderSummaryPanel(qmMetaDoc* document);
