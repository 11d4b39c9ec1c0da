/*
 * Lets a test drive a look-and-feel with scripted input and read back what it did. MouseAt and
 * KeyEvent build an Input, Send copies it into a uiInputRecord, and Dispatch calls the handler for
 * its kind. The look-and-feel reaches the camera and the services of a TestView through the
 * pointers from Binding(), so that view has to outlive it.
 */
#pragma once
// A 3D view as the look-and-feels see it, without a window or GL: a plain camera fitted to a model of
// radius r, and services that count the redraws and keep the extents each one showed.

#include "tvCadViewBinding.h"
#include "tvCadViewServices.h"
#include "tvICadSys.h"

#include "lmoCamera.h"
#include "uiInput.h"

#include <algorithm>
#include <array>
#include <vector>

using Extents = std::array<double, 4>; // left, right, bottom, top

class RecordingServices : public tvCadViewServices {
public:
    explicit RecordingServices(const lmoCamera& camera) : m_camera(camera) {}
    void Redraw() override {
        // Copies the numbers at this moment, so later camera changes leave earlier frames as they
        // were.
        frames.push_back({m_camera.m_left, m_camera.m_right, m_camera.m_bottom, m_camera.m_top});
    }
    long long GetTriangleCount() const override { return triangles; }
    bool IsClipping() const override { return clipping; }
    bool ToolZoomWindow(int x0, int y0, int x1, int y1) override {
        // Recorded before the answer is given, so a call counts even when hasTool is false;
        // ToolSetRotationCentreAt stores nothing in that case.
        toolZooms.push_back({x0, y0, x1, y1});
        return hasTool;
    }
    bool ToolSetRotationCentreAt(int x, int y) override {
        if (!hasTool) return false;
        toolCentres.push_back({x, y});
        return true;
    }
    int Redraws() const { return static_cast<int>(frames.size()); }

    std::vector<Extents> frames;
    long long triangles = 1000;
    bool clipping = false;
    bool hasTool = false;
    std::vector<std::array<int, 4>> toolZooms;
    std::vector<std::array<int, 2>> toolCentres;

private:
    const lmoCamera& m_camera;
};

struct TestView {
    // With the defaults, a square of 20 by 20 units fills 1000 by 500 pixels, so a pixel is 0.02
    // units wide and 0.04 high.
    explicit TestView(int width = 1000, int height = 500, double radius = 10.0)
        : camera(nullptr, width, height), services(camera) {
        camera.m_radius = radius;
        SetExtents(-radius, radius, -radius, radius);
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(identity, identity + 16, camera.m_modelView);
    }
    tvCadViewBinding Binding() { return {nullptr, &camera, nullptr, &services}; }
    void SetExtents(double l, double r, double b, double t) {
        camera.m_left = l;
        camera.m_right = r;
        camera.m_bottom = b;
        camera.m_top = t;
    }
    Extents GetExtents() const { return {camera.m_left, camera.m_right, camera.m_bottom, camera.m_top}; }

    // Must stay above services: members are built in this order, and services takes a reference to
    // camera.
    lmoCamera camera;
    RecordingServices services;
};

// One input of a scripted sequence.
struct Input {
    // The brace lists in MouseAt and KeyEvent fill these fields by position, so a field moved here
    // has to move there as well.
    uiInputKind kind;
    unsigned flags = 0;
    int x = 0, y = 0;
    int key = uiKeyNone;
    bool alt = false;
    bool repeat = false;
    int wheel = 0;
};

inline Input MouseAt(uiInputKind kind, unsigned flags, int x, int y, bool alt = false) {
    return {kind, flags, x, y, uiKeyNone, alt, false, 0};
}
inline Input KeyEvent(uiInputKind kind, int key, unsigned flags, bool repeat = false) {
    return {kind, flags, 0, 0, key, false, repeat, 0};
}

// Hands the record to the handler of its kind, as the 3D view does.
inline void Dispatch(tvICadSys& cadSys, const uiInputRecord& r) {
    // The handlers' return values are dropped here, so a test that needs one calls the handler
    // directly. A kind without a case is ignored.
    switch (r.kind) {
    case uiInputKind::KeyDown:
        cadSys.OnKeyDown(r);
        break;
    case uiInputKind::KeyUp:
        cadSys.OnKeyUp(r);
        break;
    case uiInputKind::LButtonDown:
        cadSys.OnLButtonDown(r);
        break;
    case uiInputKind::LButtonUp:
        cadSys.OnLButtonUp(r);
        break;
    case uiInputKind::MButtonDown:
        cadSys.OnMButtonDown(r);
        break;
    case uiInputKind::MButtonUp:
        cadSys.OnMButtonUp(r);
        break;
    case uiInputKind::RButtonDown:
        cadSys.OnRButtonDown(r);
        break;
    case uiInputKind::RButtonUp:
        cadSys.OnRButtonUp(r);
        break;
    case uiInputKind::MouseMove:
        cadSys.OnMouseMove(r);
        break;
    case uiInputKind::MouseWheel:
        cadSys.OnMouseWheel(r);
        break;
    default:
        break;
    }
}

inline void Send(tvICadSys& cadSys, const Input& in) {
    uiInputRecord r;
    r.kind = in.kind;
    r.flags = in.flags;
    r.x = in.x;
    r.y = in.y;
    r.alt = in.alt;
    r.key = in.key;
    r.repeatCount = 1;
    r.autoRepeat = in.repeat;
    // A repeat is marked twice, in autoRepeat and as a bit in keyFlags, while repeatCount stays 1.
    r.keyFlags = in.repeat ? uiKeyRepeatFlag : 0u;
    r.wheelDelta = in.wheel;
    Dispatch(cadSys, r);
}
