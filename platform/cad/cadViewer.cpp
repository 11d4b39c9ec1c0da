/*
 * Takes reps and 2D bags out of the viewer's non-owning lists, dropping every entry equal to the
 * pointer.
 */
#include "cadViewer.h"

#include <algorithm>

void cadViewer::RemoveRep(const cad3DCustomRep* rep) {
    m_reps.erase(std::remove(m_reps.begin(), m_reps.end(), rep), m_reps.end());
}

void cadViewer::RemoveRep2D(const cad2DBagRep* bag) {
    m_bags.erase(std::remove(m_bags.begin(), m_bags.end(), bag), m_bags.end());
}
