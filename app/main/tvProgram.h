#pragma once
// The program as a whole: the parts the application object starts with (the main frame, the stand-in
// tools, opening and options sheet, the splash screen, the batch job) and the run from the command line
// to the exit status.

#include "CNativeTVApp.h"

#include <string>
#include <vector>

// The program's parts; the batch job and the quit go to the running Qt application. In batch mode the
// settings step asks nobody.
tvAppParts tvMakeProgramParts(bool batch = false);

// Whether the arguments ask for batch mode.
bool tvIsBatchCommandLine(const std::vector<std::string>& args);

// main: start-up, message loop, shut-down.
int tvRunProgram(int argc, char** argv);
