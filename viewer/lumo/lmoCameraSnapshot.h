#pragma once

#include "ILumoCameraSnapshot.h"

class lmoCamera;

class lmoCameraSnapshot : public ILumoCameraSnapshot {
public:
    lmoCameraSnapshot(lmoCamera* camera, bool perspective, const double extents[4],
                      const double modelView[16]);
    ~lmoCameraSnapshot() override;
    lmoCameraSnapshot(const lmoCameraSnapshot&) = delete;
    lmoCameraSnapshot& operator=(const lmoCameraSnapshot&) = delete;

    bool IsCurrent() const override;

    // Null once the camera has been destroyed: the snapshot then is never current.
    lmoCamera* m_camera;
    bool m_perspective;
    double m_extents[4];
    double m_modelView[16];
};
