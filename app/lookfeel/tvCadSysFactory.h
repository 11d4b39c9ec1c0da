#pragma once
// Makes the look-and-feel of a view by the CAD name of its model, and finds the active view's one.

#include "tvColor.h"

#include <functional>
#include <optional>
#include <string>

class tvCadViewHost;
class tvICadSys;
class tvICadUIParameters;

// Longest CAD name the model file holds.
constexpr std::size_t kMaxCadNameLength = 29;

// The name as the factory compares it: ASCII upper case, cut to kMaxCadNameLength characters.
std::string tvNormalizeCadName(const std::string& cadName);

// The view's look-and-feel for cadName (case ignored): the one it holds when made for the same name,
// else a new one for it ("DEFAULT", "CATIA", "PROE", "CREO"; any other name gives the default), bound
// to the view's camera and window and owned by the view. The pointer stays valid while the view keeps it.
tvICadSys* tvCreateCadSystem(const std::string& cadName, tvCadViewHost& view);

// At exit: every view drops its look-and-feel (the views own them; nothing else deletes them).
void tvDeleteCadSystem();

// The application tells which 3D view is active; dialogs and panels ask through these and keep nothing.
void tvSetActiveCadViewSource(std::function<tvCadViewHost*()> source);
tvICadSys* tvGetActiveCadSys();
// Null without an active view holding a look-and-feel.
const tvICadUIParameters* tvGetActiveUIParameters();

// For the shell utilities' context: the active look-and-feel's dialog background (nullopt without one)
// and the environment variable of its CAD installation (empty without one).
std::optional<tvColorRef> tvActiveDialogBackground();
std::string tvActiveInstallEnvName();
