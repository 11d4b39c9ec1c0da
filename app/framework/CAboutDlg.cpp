/*
 * Builds the About box from strings registered in the program's string table. The version text is
 * a free function that the dialog's constructor also calls, so both register the strings before
 * loading them.
 */
#include "CAboutDlg.h"

#include "tvStrings.h"
#include "uiStringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
enum : int { kStrBuildDay = 131, kStrBuildCode = 172, kStrLegal = 61533, kStrVersion = 61594 };

const uiStringEntry kAboutStrings[] = {
    {kStrBuildDay, "Build Day: "},
    {kStrBuildCode, "Build Code: "},
    {kStrLegal, "Copyright (C) Holvane Software. All rights reserved."},
    {kStrVersion, "Version :  "},
};

void RegisterAboutStrings() {
    // The static's initialiser runs on the first call only, so the table is registered once
    // however often the box is opened.
    static const bool registered = uiRegisterStrings(kAboutStrings);
    (void)registered;
}
} // namespace

std::string tvAboutVersionText() {
    RegisterAboutStrings();
    // Makes three lines: the version, the description, then the build day and build code together.
    return tvLoadString(kStrVersion) + "2.4 SP4\nWall thickness analysis of triangulated parts\n" +
           tvLoadString(kStrBuildDay) + "24-07-2012 13.03,  " + tvLoadString(kStrBuildCode) + "4527";
}

CAboutDlg::CAboutDlg(QWidget* parent) : tvDialog(parent) {
    RegisterAboutStrings();
    // Widgets are named by their numeric control ids, so they can be looked up by id, such as
    // "1020" for the version label.
    setObjectName(QString::number(kDialogId));
    setWindowTitle("About Tavrin");
    auto* layout = new QVBoxLayout(this);
    auto* version = new QLabel(QString::fromStdString(tvAboutVersionText()), this);
    version->setObjectName(QString::number(kVersionId));
    auto* legal = new QLabel(QString::fromStdString(tvLoadString(kStrLegal)), this);
    legal->setObjectName(QString::number(kLegalId));
    legal->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(version);
    layout->addWidget(legal);
    layout->addWidget(buttons);
}
