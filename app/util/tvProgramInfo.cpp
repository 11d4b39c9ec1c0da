/*
 * Reports facts about the running program from build-time constants, the system's user data and
 * environment, and the callbacks of tvShellContext. Each callback is tested before it is called,
 * since a context that was not filled holds empty ones; the unit name is then empty and the dialog
 * colour the default. tvApplyDialogBackground reads the colour when called, so a later change
 * needs another call.
 */
#include "tvProgramInfo.h"

#include "tvShellContext.h"
#include "tvStrings.h"
#include "tvVersion.h"

#include <QPalette>
#include <QWidget>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#ifndef TAVRIN_QA_TEST_CODE
#define TAVRIN_QA_TEST_CODE "QUINT906"
#endif

std::string tvGetVersionText() {
    return tvLoadString(tvStrVersion) + kTavrinProductVersion;
}

std::string tvGetControlBarSection() {
    return std::string("TavrinControlBarState-") + kTavrinFileVersion;
}

std::string tvGetUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fixed size.
    std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry also yields 0, so found must be tested as well. The name points into
    // buf and is copied into the returned string before buf is destroyed.
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var)) return v;
    return {};
}

std::string tvGetQaTestCode() {
    return TAVRIN_QA_TEST_CODE;
}

bool tvIsQaTestMode() {
    const char* v = std::getenv("QA_TESTING");
    return v && tvGetQaTestCode() == v;
}

bool tvSetEnvironment(const std::string& name, const std::string& value) {
    if (name.empty() || name.find('=') != std::string::npos) return false;
    return setenv(name.c_str(), value.c_str(), 1) == 0;
}

std::string tvGetUnitName() {
    const tvShellContext& ctx = tvGetShellContext();
    return ctx.unitName ? ctx.unitName() : std::string();
}

tvColorRef tvGetDialogBackgroundColor() {
    const tvShellContext& ctx = tvGetShellContext();
    if (ctx.dialogBackground)
        if (std::optional<tvColorRef> c = ctx.dialogBackground()) return *c;
    return kDefaultDialogBackground;
}

void tvApplyDialogBackground(QWidget* widget, tvControlKind kind) {
    if (!widget) return;
    // Kinds that return keep their palette; a new kind missing from this switch would go on to be
    // coloured.
    switch (kind) {
    case tvControlKind::MessageBox:
    case tvControlKind::Button:
    case tvControlKind::Dialog:
    case tvControlKind::Static:
        break;
    case tvControlKind::Edit:
    case tvControlKind::ListBox:
    case tvControlKind::ScrollBar:
        return;
    }
    tvColorRef c = tvGetDialogBackgroundColor();
    QColor colour(tvRedOf(c), tvGreenOf(c), tvBlueOf(c));
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    widget->setPalette(p);
    // Qt does not fill a child widget's background by default, so the palette alone might not
    // show.
    widget->setAutoFillBackground(true);
}
