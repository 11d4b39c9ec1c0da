/*
 * Keeps faces and their ready meshes in two parallel arrays and answers the solid's queries from
 * them.
 */
#include "cadMemorySolid.h"

#include <algorithm>
#include <limits>

void cadMemorySolid::AddFace(cadFace face, cadFaceMesh mesh) {
    // Replaces the index the caller set: the third face added gets 2, its position in both arrays.
    face.index = static_cast<int>(m_faces.size());
    m_faces.push_back(std::move(face));
    m_meshes.push_back(std::move(mesh));
}

void cadMemorySolid::GetBoundingBox(double box[6]) const {
    // The box starts inverted, so the first point sets both ends; without points it becomes all
    // zeros.
    for (int k = 0; k < 3; ++k) {
        box[k] = std::numeric_limits<double>::max();
        box[k + 3] = std::numeric_limits<double>::lowest();
    }
    bool any = false;
    for (const cadFaceMesh& m : m_meshes)
        for (size_t i = 0; i + 2 < m.points.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                box[k] = std::min(box[k], double(m.points[i + k]));
                box[k + 3] = std::max(box[k + 3], double(m.points[i + k]));
                any = true;
            }
    if (!any)
        for (int k = 0; k < 6; ++k)
            box[k] = 0.0;
}

bool cadMemorySolid::Tessellate(double sag, double angle, double step, std::vector<cadFaceMesh>& out) const {
    // Recorded before the failure test, so LastRequest also shows a request that failed.
    m_request = {sag, angle, step};
    if (m_fails) return false;
    out = m_meshes;
    return true;
}
