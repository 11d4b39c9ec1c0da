#pragma once
// File operations of the shell: folders, the settings file's default place, result and report files,
// support files of the report package, and the file dialog with its extension check.

#include <string>

// True when the folder exists or could be made; otherwise shows string messageId with "%s" filled by the
// path (nothing when messageId is 0) and returns false.
bool tvCreateFolder(const std::string& path, int messageId);
// Makes productFolder and its "Options" sub-folder inside the user's application-data folder.
bool tvCreateOptionsFolder(const std::string& productFolder);
// <application data>/<productFolder>/Options/tavrinsettings.tvopt; false when there is no
// application-data folder.
bool tvGetDefaultSettingsPath(const std::string& productFolder, std::string* path);
// Deletes the file only when its extension is ".tvr" in any letter case; true when it was deleted.
bool tvDeleteResultFile(const std::string& path);
// Writes the text, replacing the file; when it cannot be opened shows "Could not generate report at :"
// with the path and returns false.
bool tvWriteTextFile(const std::string& path, const std::string& text);
// False for a missing file; otherwise whether nobody may write it.
bool tvIsReadOnlyFile(const std::string& path);
// Copies <install>/Documents/<subFolder>/<fileName> into targetFolder, replacing a file of that name,
// where <install> is the folder named by the current look-and-feel's installation variable. False when
// the variable is not set, the source cannot be read or the copy fails.
bool tvCopySupportFile(const std::string& subFolder, const std::string& fileName,
                       const std::string& targetFolder);

// The file dialog of one extension (without dot) with an "All Files" choice. On confirmation the chosen
// path is stored; when its extension is not exactly the given one the "Invalid file extension" message
// is shown and the result is 0. 1 for a path with the extension, 0 when cancelled.
int tvBrowseFile(bool open, unsigned extraFlags, std::string* path, const std::string& extension,
                 const std::string& initialFolder);
