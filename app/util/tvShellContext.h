#pragma once
// What the shell utilities need to know of the running program (the active model, its view's
// look-and-feel), supplied by the application once its windows exist. Without it the utilities use
// their built-in defaults.

#include "tvColor.h"

#include <functional>
#include <optional>
#include <string>

struct tvShellContext {
    // Colour 0 of the active 3D view's look-and-feel parameters; nullopt without an active view.
    std::function<std::optional<tvColorRef>()> dialogBackground;
    // Name of the environment variable of the current look-and-feel's CAD installation.
    std::function<std::string()> installEnvName;
    // Length-unit text of the active document's model information.
    std::function<std::string()> unitName;
    // The active document's model name (file name without folder and extension).
    std::function<std::string()> modelName;
};

void tvSetShellContext(tvShellContext context);
const tvShellContext& tvGetShellContext();
