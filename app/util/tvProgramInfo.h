#pragma once
// The program's version texts, user, QA test mode, unit name and dialog colours.

#include "tvColor.h"

#include <string>

class QWidget;

// Built with the version text, e.g. "2.4 SP4".
std::string tvGetVersionText();
// The profile section of the saved control-bar layout.
std::string tvGetControlBarSection();
// The current user's login name.
std::string tvGetUserName();
// QA_TESTING holds exactly the configured test code.
bool tvIsQaTestMode();
// The test code QA_TESTING is compared with (configured at build time).
std::string tvGetQaTestCode();
// Sets an environment variable of the program (copied: nothing points into the caller's text); false for
// an empty or malformed name.
bool tvSetEnvironment(const std::string& name, const std::string& value);
// The length-unit text of the active document's model; empty without one.
std::string tvGetUnitName();

// Dialog background when no 3D view gives one.
constexpr tvColorRef kDefaultDialogBackground = tvRGB(236, 233, 216);
// Colour 0 of the active view's look-and-feel parameters, else kDefaultDialogBackground.
tvColorRef tvGetDialogBackgroundColor();

// Kinds of controls that ask their parent for colours.
enum class tvControlKind {
    MessageBox = 0,
    Edit = 1,
    ListBox = 2,
    Button = 3,
    Dialog = 4,
    ScrollBar = 5,
    Static = 6
};
// Message boxes, buttons, dialogs and static texts take the dialog background (also behind their text);
// other kinds keep the system's colours.
void tvApplyDialogBackground(QWidget* widget, tvControlKind kind);
