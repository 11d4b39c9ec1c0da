#include "cadBodyTessellator.h"

cadBodyTessellator::cadBodyTessellator(std::shared_ptr<const cadSolid> solid, double sag, double angle)
    : m_solid(std::move(solid)), m_sag(sag), m_angle(angle) {}

bool cadBodyTessellator::Run() {
    m_meshes.clear();
    if (!m_solid) return false;
    if (!m_solid->Tessellate(m_sag, m_angle, m_step, m_meshes)) {
        m_meshes.clear();
        return false;
    }
    // A solid that hands back fewer meshes than faces is treated as not tessellated.
    if (static_cast<int>(m_meshes.size()) != m_solid->GetFaceCount()) {
        m_meshes.clear();
        return false;
    }
    return true;
}

const cadFaceMesh* cadBodyTessellator::GetFace(int i) const {
    return i >= 0 && i < static_cast<int>(m_meshes.size()) ? &m_meshes[i] : nullptr;
}
