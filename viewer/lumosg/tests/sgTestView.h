#pragma once

#include "lumoTestSupport.h"

#include "ILumoViewListener.h"
#include "lmoBranchNode.h"
#include "lmoDataNode.h"
#include "lmoNodeProperty.h"
#include "lmoScene.h"
#include "lmoSingleDataLeafNode.h"
#include "lmoSmoothFacets.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

inline int RefCount(lmoBase* object) {
    object->AddRef();
    return object->Release();
}

// A square off-screen view looking down -z at the cube [-1, 1]^3, whose frames draw the scene
// in the view's render mode, as the program's 3D view does. Lights: 0 shines along -z (from
// the viewer's side), 1 along +z (from behind), both white, diffuse only; 3 is set per test.
class SgView : public ILumoViewListener {
public:
    static constexpr int kSize = 64;
    static constexpr double kCube[6] = {-1, -1, -1, 1, 1, 1};

    SgView() : gl(kSize, kSize) {
        gl.view()->AddViewListener(this);
        gl.view()->SetScene(&scene);
        scene.SetBoundBox(kCube);
        gl.LookDownZ(kCube);
        const float white[4] = {1, 1, 1, 1};
        SetLight(GL_LIGHT0, 0, 0, 1, white);
        SetLight(GL_LIGHT1, 0, 0, -1, white);
        SetLight(GL_LIGHT3, 0, 0, 1, white);
    }
    ~SgView() { gl.view()->RemoveViewListener(this); }

    // A directional light towards (x, y, z) in eye space, diffuse only.
    static void SetLight(GLenum light, float x, float y, float z, const float diffuse[4]) {
        const float none[4] = {0, 0, 0, 1}, position[4] = {x, y, z, 0};
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glLightfv(light, GL_POSITION, position);
        glLightfv(light, GL_AMBIENT, none);
        glLightfv(light, GL_SPECULAR, none);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glPopMatrix();
    }

    // One frame in the given render mode, as the view draws it.
    void DrawFrame(EnumLumoDrawWhat mode) {
        gl.view()->SetRenderMode(mode);
        gl.view()->Draw();
    }
    Rgb Pixel(int x, int y) const { return gl.Pixel(x, y); }
    int CountPixels(const std::function<bool(const Rgb&)>& match) const {
        const auto frame = gl.Frame();
        return static_cast<int>(std::count_if(frame.begin(), frame.end(), match));
    }

    // Model x (or y) at the centre of pixel column (or row) p: the window spans the fitted
    // radius sqrt(3) either side of the cube's centre.
    static float Model(int p) {
        const double r = std::sqrt(3.0);
        return static_cast<float>((p + 0.5 - kSize / 2.0) * 2.0 * r / kSize);
    }

    void OnPresent() override {}
    void OnDraw() override {
        scene.Draw(gl.view()->GetRenderMode(), 0, LUMO_LAYER_1 | LUMO_LAYER_2);
        lightsAfterDraw = {glIsEnabled(GL_LIGHT0) == GL_TRUE, glIsEnabled(GL_LIGHT1) == GL_TRUE,
                           glIsEnabled(GL_LIGHT3) == GL_TRUE};
    }

    std::array<bool, 3> lightsAfterDraw = {}; // lights 0, 1 and 3 after the last frame's scene

    lmoScene scene; // outlives the view, which detaches from it on destruction
    OffscreenView gl;
};

// Lit colour byte of a surface of colour c facing lights whose diffuse intensities along its
// normal sum to `diffuse`: the view's emission 0.1 plus GL's default scene ambient 0.2 times c.
inline int Lit(double c, double diffuse) {
    return static_cast<int>(std::lround(255.0 * std::min(1.0, 0.1 + 0.2 * c + c * diffuse)));
}

const Rgb kClear = {0, 64, 128};

// An axis-aligned rectangle at height z as two facets in SetData's layout (positions, then
// normals), wound counter-clockwise seen from +z (facing the viewer) or clockwise (facing away),
// with normals to match.
inline std::vector<float> Rectangle(float x0, float y0, float x1, float y1, float z, bool facingViewer) {
    std::vector<std::array<float, 3>> corners = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    if (!facingViewer) std::swap(corners[1], corners[3]);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    std::vector<float> floats;
    for (int i : order)
        floats.insert(floats.end(), corners[static_cast<size_t>(i)].begin(),
                      corners[static_cast<size_t>(i)].end());
    const float nz = facingViewer ? 1.0f : -1.0f;
    for (int i = 0; i < 6; ++i)
        floats.insert(floats.end(), {0.0f, 0.0f, nz});
    return floats;
}

// The program's body graph: leaf with the grey property and the facet set.
inline lmoSingleDataLeafNode* BodyLeaf(lmoSmoothFacets* facets, std::uint32_t userData = 0) {
    auto* leaf = new lmoSingleDataLeafNode();
    auto* grey = new lmoNodeProperty();
    const float colour[4] = {0.67f, 0.67f, 0.67f, 0.0f};
    grey->SetColor(colour);
    leaf->SetProperty(grey);
    leaf->SetData(facets);
    leaf->SetUserData(userData);
    return leaf;
}
