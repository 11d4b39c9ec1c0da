#pragma once
// Opens the help and tutorial pages with the desktop's viewer, asking for their folder when the
// look-and-feel's variable does not name it, and remembering a folder the user chose.

#include <string>

// <folder>/<subFolder>/Index.htm, folder from the variable envName. promptId captions the folder choice,
// errorId is shown when the page is missing there (and the folder is asked for again). True when the
// page was handed to the viewer.
bool tvOpenHelpIndex(const std::string& subFolder, const std::string& envName, int promptId, int errorId);
// <folder>/<subFolder>/HelpFiles/<page>, as tvOpenHelpIndex.
bool tvOpenHelpPage(const std::string& subFolder, const std::string& envName, const std::string& page,
                    int promptId, int errorId);
