/*
 * Lists each view from its constructor to its destructor, so that a walk over AllViews meets
 * living views only, and lets a view swap or drop the look-and-feel it owns.
 */
#include "tvCadViewHost.h"

#include "tvICadSys.h"

#include <algorithm>
#include <utility>

namespace {
// Views are made and destroyed on the UI thread only.
std::vector<tvCadViewHost*>& Views() {
    static std::vector<tvCadViewHost*> views;
    return views;
}
} // namespace

tvCadViewHost::tvCadViewHost(const tvCadViewBinding& binding) : m_binding(binding) {
    Views().push_back(this);
}

tvCadViewHost::~tvCadViewHost() {
    std::vector<tvCadViewHost*>& views = Views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void tvCadViewHost::SetCadSys(std::unique_ptr<tvICadSys> cadSys, std::string cadName) {
    // The old object is deleted here, before m_cadName changes.
    m_cadSys = std::move(cadSys);
    m_cadName = std::move(cadName);
}

void tvCadViewHost::ResetCadSys() {
    m_cadSys.reset();
    m_cadName.clear();
}

const std::vector<tvCadViewHost*>& tvCadViewHost::AllViews() {
    return Views();
}
