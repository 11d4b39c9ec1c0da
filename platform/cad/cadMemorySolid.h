#pragma once

#include "cadSolid.h"

// A solid given face by face with ready meshes: the part source of unit tests.
class cadMemorySolid : public cadSolid {
public:
    void AddFace(cadFace face, cadFaceMesh mesh);
    void SetHasVolume(bool v) { m_hasVolume = v; }
    void SetTessellationFails(bool v) { m_fails = v; }
    // The last tessellation request (sag, angle, step).
    const std::array<double, 3>& LastRequest() const { return m_request; }

    int GetFaceCount() const override { return static_cast<int>(m_faces.size()); }
    const cadFace& GetFace(int i) const override { return m_faces[i]; }
    void GetBoundingBox(double box[6]) const override;
    bool HasVolume() const override { return m_hasVolume; }
    bool Tessellate(double sag, double angle, double step, std::vector<cadFaceMesh>& out) const override;

private:
    std::vector<cadFace> m_faces;
    std::vector<cadFaceMesh> m_meshes;
    bool m_hasVolume = true;
    bool m_fails = false;
    mutable std::array<double, 3> m_request{};
};
