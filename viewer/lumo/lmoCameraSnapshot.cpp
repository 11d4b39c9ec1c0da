/*
 * Freezes a camera's projection flag, extents and model-view matrix, and stays attached to that
 * camera while it lives so that the camera itself can judge whether the frozen values still hold.
 */
#include "lmoCameraSnapshot.h"

#include "lmoCamera.h"

ILumoCameraSnapshot::~ILumoCameraSnapshot() = default;

lmoCameraSnapshot::lmoCameraSnapshot(lmoCamera* camera, bool perspective, const double extents[4],
                                     const double modelView[16])
    : m_camera(camera), m_perspective(perspective) {
    for (int i = 0; i < 4; ++i)
        m_extents[i] = extents[i];
    for (int i = 0; i < 16; ++i)
        m_modelView[i] = modelView[i];
    // Comes last, so the camera receives a snapshot whose values are already filled in.
    if (m_camera) m_camera->AttachSnapshot(this);
}

lmoCameraSnapshot::~lmoCameraSnapshot() {
    if (m_camera) m_camera->DetachSnapshot(this);
}

bool lmoCameraSnapshot::IsCurrent() const {
    return m_camera && m_camera->EqualsSnapshot(this);
}
