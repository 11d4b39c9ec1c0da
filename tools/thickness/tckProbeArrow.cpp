/*
 * Sizes and draws the solid head of a measured ray's arrow. The view's extent is measured by
 * unprojecting two window points, the head's length follows from it, and the cone is then drawn at
 * that length.
 */
#include "tckProbeArrow.h"

#include "ILumoCamera.h"
#include "hvpexGeometry.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

double tckViewExtent(ILumoCamera* camera, bool across) {
    if (!camera) return 0.0;
    const float w = static_cast<float>(camera->GetWidth()), h = static_cast<float>(camera->GetHeight());
    const float from[3] = {0, across ? 0.5f * h : 0, 0}, to[3] = {across ? w : 0, across ? 0.5f * h : h, 0};
    float a[3], b[3];
    if (camera->Unproject(from, a) != 0 || camera->Unproject(to, b) != 0) return 0.0;
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double tckArrowHeadLength(ILumoCamera* camera, double length) {
    const double height = tckViewExtent(camera, false);
    // With a view 100 high, a ray of 10 gets a head of 3, while a ray of 3 gets 1.8 because 3
    // exceeds 2.25.
    double h = height > 0.0 ? 0.03 * height : 0.6 * length;
    if (h > 0.75 * length) h = 0.6 * length;
    return h;
}

void tckDrawArrowCone(const hvpexVec3& base, const hvpexVec3& dir, double h) {
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(base.x, base.y, base.z);
    const double d = dir.z;
    // Along the z axis the cross axes built below would vanish. Minus z takes a half turn instead,
    // and plus z needs no rotation.
    if (d >= -1.00001 && d <= -0.99999) {
        glRotated(180, 1, 0, 0);
    } else if (!(d >= 0.99999 && d <= 1.00001)) {
        hvpexVec3 u = hvpexVec3(0, 0, 1) - dir * d;
        hvpexNormalize(u);
        hvpexVec3 v;
        hvpexUnitCross(u, dir, v);
        // OpenGL reads the matrix by columns, so the third one turns the cone's own z axis into
        // dir.
        const GLdouble m[16] = {u.x, u.y, u.z, 0, v.x, v.y, v.z, 0, dir.x, dir.y, dir.z, 0, 0, 0, 0, 1};
        glMultMatrixd(m);
    }
    const GLfloat ambient[4] = {0.1745f, 0.01175f, 0.01175f, 1},
                  diffuse[4] = {0.61424f, 0.04136f, 0.04136f, 1},
                  specular[4] = {0.727811f, 0.626959f, 0.626959f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 76.8f);
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluCylinder(quadric, 0.25 * h, 0.0, h, 10, 3);
        // Turns the disc's normal away from the cone, so the base is lit from behind the head.
        gluQuadricOrientation(quadric, GLU_INSIDE);
        gluDisk(quadric, 0.0, 0.25 * h, 10, 1);
        gluDeleteQuadric(quadric);
    }
    glPopMatrix();
}
