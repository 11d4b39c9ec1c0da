/*
 * Gives a view the look-and-feel its CAD name asks for and answers queries about the active one.
 * The view receives ownership of the system built for it, and callers get a plain pointer. The
 * active view comes from an installed callback, asked anew on each query; without a callback, view
 * or system the answer is null or empty.
 */
#include "tvCadSysFactory.h"

#include "tvCadViewHost.h"
#include "tvCatiaSys.h"
#include "tvDefaultSys.h"
#include "tvICadUIParameters.h"
#include "tvProESys.h"

#include <memory>

namespace {

std::function<tvCadViewHost*()>& ActiveSource() {
    // Being local, it is constructed on first use, whatever the order of static initialisation.
    static std::function<tvCadViewHost*()> source;
    return source;
}

// Expects a name in upper case; an unknown or empty one gets the default system.
std::unique_ptr<tvICadSys> MakeCadSystem(const std::string& name, const tvCadViewBinding& view) {
    if (name == "CATIA") return std::make_unique<tvCatiaSys>(view);
    if (name == "PROE") return std::make_unique<tvProESys>(view, "Pro/ENGINEER");
    if (name == "CREO") return std::make_unique<tvProESys>(view, "Creo Parametric");
    return std::make_unique<tvDefaultSys>(view);
}

} // namespace

std::string tvNormalizeCadName(const std::string& cadName) {
    std::string name = cadName.substr(0, kMaxCadNameLength);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

tvICadSys* tvCreateCadSystem(const std::string& cadName, tvCadViewHost& view) {
    std::string name = tvNormalizeCadName(cadName);
    // The same name again, in whatever case, keeps the existing system with its current mode.
    if (view.GetCadSys() && view.GetCadName() == name) return view.GetCadSys();
    view.SetCadSys(MakeCadSystem(name, view.GetBinding()), name);
    return view.GetCadSys();
}

void tvDeleteCadSystem() {
    for (tvCadViewHost* view : tvCadViewHost::AllViews())
        view->ResetCadSys();
}

void tvSetActiveCadViewSource(std::function<tvCadViewHost*()> source) {
    ActiveSource() = std::move(source);
}

tvICadSys* tvGetActiveCadSys() {
    const std::function<tvCadViewHost*()>& source = ActiveSource();
    // Calling an empty std::function would throw, hence the test.
    tvCadViewHost* view = source ? source() : nullptr;
    return view ? view->GetCadSys() : nullptr;
}

const tvICadUIParameters* tvGetActiveUIParameters() {
    tvICadSys* cadSys = tvGetActiveCadSys();
    return cadSys ? cadSys->GetUIParameters() : nullptr;
}

std::optional<tvColorRef> tvActiveDialogBackground() {
    const tvICadUIParameters* p = tvGetActiveUIParameters();
    return p ? std::optional<tvColorRef>(p->GetDialogBackgroundColor()) : std::nullopt;
}

std::string tvActiveInstallEnvName() {
    tvICadSys* cadSys = tvGetActiveCadSys();
    return cadSys ? cadSys->GetInstallEnvName() : std::string();
}
