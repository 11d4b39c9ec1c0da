#pragma once
// The frame benchmarks' view: an off-screen Lumo view lit as the program lights its 3D view.

#include "ILumoApi.h"
#include "ILumoView.h"
#include "ILumoViewListener.h"
#include "glOffscreenSurface.h"
#include "lmoScene.h"

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <string>

// The program's lights: 0 and 1 opposite each other for back faces, 3 for front faces.
inline void benchSetProgramLights() {
    const float ambient[4] = {0.22f, 0.22f, 0.22f, 0.6f}, diffuse[4] = {0.53f, 0.53f, 0.53f, 1},
                specular[4] = {0.3f, 0.3f, 0.3f, 1}, position0[4] = {10, 20, 30, 0},
                position1[4] = {-10, -20, -30, 0};
    const float ambient3[4] = {0.14f, 0.14f, 0.14f, 0.6f}, diffuse3[4] = {0.34f, 0.34f, 0.34f, 1},
                specular3[4] = {0.02f, 0.02f, 0.02f, 1};
    const struct {
        GLenum light;
        const float *a, *d, *s, *p;
    } lights[] = {{GL_LIGHT0, ambient, diffuse, specular, position0},
                  {GL_LIGHT1, ambient, diffuse, specular, position1},
                  {GL_LIGHT3, ambient3, diffuse3, specular3, position0}};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (const auto& l : lights) {
        glLightfv(l.light, GL_AMBIENT, l.a);
        glLightfv(l.light, GL_DIFFUSE, l.d);
        glLightfv(l.light, GL_SPECULAR, l.s);
        glLightfv(l.light, GL_POSITION, l.p);
    }
    glPopMatrix();
}

// A view of `scene` fitted to `box` that calls `listener` every frame; `view` stays null (with a
// message on stderr) when no off-screen context can be had.
class benchOffscreenView {
public:
    benchOffscreenView(int width, int height, lmoScene& scene, ILumoViewListener* listener,
                       const double box[6]) {
        std::string error;
        surface = glOffscreenSurface::Create(width, height, glPixelFormat(), &error);
        if (!surface) {
            std::fprintf(stderr, "no off-screen surface: %s\n", error.c_str());
            return;
        }
        ILumoApi* api = nullptr;
        LumoInit(&api);
        view.reset(api->CreateView(surface.get()));
        view->Initialize();
        view->AddViewListener(listener);
        view->SetScene(&scene);
        scene.SetBoundBox(box);
        benchSetProgramLights();
    }
    ~benchOffscreenView() {
        if (view) view->SetScene(nullptr);
    }

    std::unique_ptr<glOffscreenSurface> surface;
    std::unique_ptr<ILumoView> view;
};
