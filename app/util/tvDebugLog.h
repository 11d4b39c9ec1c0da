#pragma once
// Diagnostics switched on by the debug control file "debug.hvn" beside the program: its presence opens
// a session log per opened model, line 1 names the folder of the log and the dumps, line 2 "detail"
// asks the tools for their detailed dumps and line 3 "Show_Debug_UI" for the debug dialog.
// Every writer is silent: without a log, entries are dropped.

#include <ctime>
#include <string>

std::string tvDebugControlFilePath();
// The folder that holds the control file (the program's folder unless replaced); an empty folder
// restores the program's. For tests, which must not write beside a shared binary.
void tvSetDebugControlFolder(const std::string& folder);

bool tvIsDebugEnabled();
// Line n of the control file, counted from 1, without its line end; "" when missing.
std::string tvReadDebugControlLine(int n);
bool tvIsDebugDetail();
bool tvIsDebugUiShown();

// <line 1>/<active model name><suffix>; empty when debugging is off, line 1 is empty or no model is
// active.
std::string tvDebugDumpPath(const std::string& suffix);
std::string tvDebugTckFilePath();
std::string tvDebugTckfFilePath();
std::string tvDebugSec2dFilePath();
std::string tvDebugSec2dlFilePath();
std::string tvDebugSec3dFilePath();

// Opens <line 1>/<model name>.tvLog (replacing an older one) with its header and first two entries; a
// log still open is closed first. Nothing without the control file or a model name.
void tvOpenSessionLog(const std::string& modelPath);
void tvCloseSessionLog();
bool tvIsSessionLogOpen();

void tvLogMessage(const std::string& message);
// "name: text"
void tvLogText(const std::string& name, const std::string& text);
// "name: %f"; nothing for a missing value.
void tvLogValue(const std::string& name, const double* value);
// "name: <end - start> sec", the times in whole seconds of the system clock.
void tvLogElapsed(const std::string& name, std::time_t start, std::time_t end);
