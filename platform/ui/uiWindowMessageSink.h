#pragma once
// The message sink of the windowed program: a modal QMessageBox over the active window.

#include "uiMessageSink.h"

class uiWindowMessageSink : public uiMessageSink {
public:
    uiAnswer Show(const uiMessage& message) override;
};
