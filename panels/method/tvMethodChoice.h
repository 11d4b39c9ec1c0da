#pragma once
// The method dialog's logic without its window: which controls are enabled, the stored edge choice
// ("IgnoreEdges": the flag character and the threshold text), the Calculate step's check and store, and the
// method panel's caption.

#include <string>

class tvSelectMethodDlg;

// The registry value of the edge choice.
inline constexpr const char* kIgnoreEdgesValue = "IgnoreEdges";

struct tvMethodControlStates {
    bool ignoreEdges = false;   // check box "Ignore Thickness at Edges"
    bool threshold = false;     // the threshold edit, its label and its unit label
    bool displayOption = false; // "Diameter" / "Contact Distance"
    bool operator==(const tvMethodControlStates&) const = default;
};

// The edge option is offered for the thickness checker's sphere method only.
tvMethodControlStates tvMethodControlsFor(const std::string& caption, int methodIndex, bool ignoreEdges);

// Splits a stored value: flag := the first character is not "0", threshold := the rest. False (outputs
// untouched) for an empty value.
bool tvParseIgnoreEdges(const std::string& value, int* flag, std::string* threshold);
std::string tvIgnoreEdgesText(int flag, const std::string& threshold);
// Loads the stored edge choice into the dialog's fields; false (fields untouched) when there is none.
bool tvReadIgnoreEdges(tvSelectMethodDlg& dialog);

// The dialog's opening: the stored edge choice when the read-registry flag is set, then the threshold
// shown with the current decimal places.
void tvPrepareMethodDialog(tvSelectMethodDlg& dialog);

enum class tvMethodAccept { Accepted, InvalidThreshold };
// Calculate: the threshold text must be one non-negative number (message 61637 otherwise, nothing taken);
// it is normalised into the dialog and the edge choice stored (message 61638 when that fails, the choice
// still taken).
tvMethodAccept tvAcceptMethodChoice(tvSelectMethodDlg& dialog, const std::string& thresholdText);

// The method panel's text for the dialog's method index and display option; empty for an unknown index.
std::string tvMethodCaption(int methodIndex, int displayOption);
