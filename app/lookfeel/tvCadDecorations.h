#pragma once
// The drawing shared by the look-and-feels (rubber band, backgrounds); it needs the camera alone.

class lmoCamera;

class tvCadDecorations {
public:
    explicit tvCadDecorations(lmoCamera* camera) : m_camera(camera) {}
    virtual ~tvCadDecorations() = default;
    lmoCamera* GetCamera() const { return m_camera; }

protected:
    lmoCamera* m_camera; // not owned
};
