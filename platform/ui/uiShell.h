#pragma once
// Stands in for the system shell's "open a document with its default program" (help pages, the report
// package's main page). Tests install an opener of their own.

#include <functional>
#include <string>

enum class uiShellResult { Opened, NotFound, Failed };

// NotFound when no file lies at path; otherwise the installed opener's answer (by default the desktop's
// handler for the file).
uiShellResult uiOpenDocument(const std::string& path);

// Installs the opener used for existing files; an empty function restores the desktop's handler.
void uiSetDocumentOpener(std::function<uiShellResult(const std::string&)> opener);
