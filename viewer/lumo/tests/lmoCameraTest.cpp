/*
 * Tests the camera against values worked out independently, either by GL's own matrix calls or by
 * hand from the orthographic formulas. Most cases make an OffscreenView, whose context the
 * camera's matrices and picks use, then fit or aim the camera at a box and compare fields,
 * matrices or projected points. Tests that pick put a scene on the stack after the view and detach
 * it before returning, because the view would otherwise still refer to a destroyed scene.
 */
#include <gtest/gtest.h>

#include "lumoTestSupport.h"

#include "ILumoCameraSnapshot.h"
#include "lmoBaseTransform.h"
#include "lmoScene.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// The default orientation composed by GL itself, independently of the camera's own maths.
std::array<double, 16> GlDefaultOrientation(const double centre[3]) {
    // Each GL call multiplies on the right, so the last one acts on a point first: the centre
    // moves to the origin and the turns follow in reverse order. It needs a current context, and
    // the push and pop keep the modelview intact.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotated(180, 1, 0, 0);
    glRotated(90, 0, 1, 0);
    glRotated(-90, 0, 0, 1);
    glRotated(90, 0, 1, 0);
    glRotated(30, 0, 0, 1);
    glRotated(30, 0, 1, 0);
    glRotated(-30, 1, 0, 0);
    glRotated(-10, 0, 1, 0);
    glTranslated(-centre[0], -centre[1], -centre[2]);
    std::array<double, 16> m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    glPopMatrix();
    return m;
}

// Reads what is loaded in GL, not the camera's fields, so the camera must have applied its
// projection first.
std::array<double, 16> ProjectionMatrix() {
    std::array<double, 16> m{};
    glGetDoublev(GL_PROJECTION_MATRIX, m.data());
    return m;
}

bool AllFinite(const std::array<double, 16>& m) {
    for (double v : m)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

TEST(lmoCamera, FitToBoxTakesCentreRadiusAndTheDefaultOrientation) {
    OffscreenView gl(200, 150);
    lmoCamera* camera = gl.camera();
    // A prior turn ensures that FitToBox has to replace the orientation and not merely keep the
    // starting one.
    camera->Rotate(40, true, true, false);
    // Centre: (1 + 5) / 2 = 3, (-2 + 2) / 2 = 0, (3 + 4) / 2 = 3.5. The radius is half the
    // diagonal of a 4 by 4 by 1 box, about 2.87.
    const double box[6] = {1, -2, 3, 5, 2, 4};
    ASSERT_EQ(camera->FitToBox(box), LUMO_OK);
    EXPECT_DOUBLE_EQ(camera->m_centre[0], 3.0);
    EXPECT_DOUBLE_EQ(camera->m_centre[1], 0.0);
    EXPECT_DOUBLE_EQ(camera->m_centre[2], 3.5);
    EXPECT_DOUBLE_EQ(camera->m_radius, 0.5 * std::sqrt(16.0 + 16.0 + 1.0));
    EXPECT_DOUBLE_EQ(camera->m_left, -camera->m_radius);
    EXPECT_DOUBLE_EQ(camera->m_top, camera->m_radius);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(camera->m_lookAt[i], camera->m_centre[i]);
    const auto expected = GlDefaultOrientation(camera->m_centre);
    double modelView[16];
    camera->GetModelView(modelView);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(modelView[i], expected[static_cast<size_t>(i)], 1e-5) << i;
    // The orientation is a rotation: the centre goes to the eye-space origin.
    EXPECT_NEAR(modelView[12] + modelView[0] * 3 + modelView[8] * 3.5, 0.0, 1e-12);
    EXPECT_EQ(camera->GetModelView(nullptr), LUMO_NULL_ARGUMENT);
}

TEST(lmoCamera, ProjectThenUnprojectIsTheIdentity) {
    OffscreenView gl(200, 150);
    lmoCamera* camera = gl.camera();
    const double box[6] = {-2, -1, 0, 4, 3, 2};
    camera->FitToBox(box);
    // Both extreme corners of the box are included, with two points inside it.
    const float points[][3] = {{1, 1, 1}, {-2, -1, 0}, {4, 3, 2}, {0.3f, 2.5f, 1.7f}};
    for (bool perspective : {false, true}) {
        if (camera->IsPerspective() != perspective) camera->TogglePerspective();
        camera->ApplyModelView();
        for (const auto& p : points) {
            float window[3], back[3];
            ASSERT_EQ(camera->Project(p, window), LUMO_OK);
            // A depth strictly between 0 and 1 means the point lies between the near and far
            // planes, where its depth can be turned back into a position.
            EXPECT_GT(window[2], 0.0f);
            EXPECT_LT(window[2], 1.0f);
            ASSERT_EQ(camera->Unproject(window, back), LUMO_OK);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(back[i], p[i], 2e-3) << "perspective " << perspective;
        }
    }
    float out[3];
    EXPECT_EQ(camera->Project(nullptr, out), LUMO_NULL_ARGUMENT);
    EXPECT_EQ(camera->Unproject(out, nullptr), LUMO_NULL_ARGUMENT);
}

// Window y grows downward: a point above the centre has a smaller window y.
TEST(lmoCamera, WindowPointsHaveTheirOriginAtTheTopLeft) {
    OffscreenView gl(200, 150);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    gl.LookDownZ(box);
    // The view is expected to reach sqrt(3), the box's radius, above its centre. One unit is
    // therefore 75 / 1.732 = 43.3 pixels, and the point lands at y = 31.7.
    const float above[3] = {0, 1, 0};
    float window[3];
    gl.camera()->Project(above, window);
    EXPECT_NEAR(window[0], 100.0f, 1e-3);
    EXPECT_NEAR(window[1], 75.0f - 75.0f / std::sqrt(3.0f), 1e-3);
}

TEST(lmoCamera, RotationCentreComesToTheWindowCentre) {
    OffscreenView gl(200, 150);
    lmoCamera* camera = gl.camera();
    const double box[6] = {0, 0, 0, 10, 6, 4};
    struct Case {
        const char* what;
        double centre[3];
        bool zoomed;
        bool perspective;
    };
    const Case cases[] = {
        {"box centre", {5, 3, 2}, false, false},   {"corner", {10, 6, 4}, false, false},
        {"off the box", {-3, 1, 7}, false, false}, {"asymmetric window", {2, 5, 1}, true, false},
        {"perspective", {8, 1, 3}, false, true},
    };
    for (const Case& c : cases) {
        // Refitting undoes the window bounds and the rotation centre left by the previous case.
        camera->FitToBox(box);
        if (camera->IsPerspective() != c.perspective) camera->TogglePerspective();
        camera->Rotate(25, false, true, false);
        if (c.zoomed) {
            // These bounds are centred on (2.5, 1.5), off the view axis. Moving the rotation
            // centre onto the axis alone would miss the window's middle.
            camera->m_left = -2.0;
            camera->m_right = 7.0;
            camera->m_bottom = -1.0;
            camera->m_top = 4.0;
        }
        camera->ApplyModelView();
        ASSERT_EQ(camera->SetRotationCentre(c.centre[0], c.centre[1], c.centre[2]), LUMO_OK);
        const float point[3] = {static_cast<float>(c.centre[0]), static_cast<float>(c.centre[1]),
                                static_cast<float>(c.centre[2])};
        float window[3];
        camera->Project(point, window);
        EXPECT_NEAR(window[0], 100.0f, 2e-2) << c.what;
        EXPECT_NEAR(window[1], 75.0f, 2e-2) << c.what;
        // The window is 200 by 150, so its middle pixel is (100, 75).
        EXPECT_EQ(camera->m_viewportCentre[0], 100);
        EXPECT_EQ(camera->m_viewportCentre[1], 75);
    }
}

TEST(lmoCamera, PickPointFindsTheAnalyticPointOnAPlane) {
    OffscreenView gl(200, 150);
    lmoScene scene;
    auto* plane = new TestNode();
    scene.AddNode(plane, 1);
    gl.view()->SetScene(&scene);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    // The visible half-height is r, about 1.73, and the half-width is 4/3 of that, about 2.31. The
    // quad reaches 3 each way, so every tested pixel hits it.
    const double r = std::sqrt(3.0), aspect = 200.0 / 150.0;

    struct Case {
        int x, y;
        double slope; // plane z = 0.25 + slope * x
        double tolerance;
    };
    // Within one pixel, 0.023 wide, the sloped plane changes depth by about 0.007, so its
    // tolerance has to be wider than for the flat ones.
    const Case cases[] = {
        {100, 75, 0.0, 1e-4}, {150, 40, 0.0, 1e-4}, {20, 130, 0.0, 1e-4}, {150, 40, 0.3, 6e-3}};
    for (const Case& c : cases) {
        plane->SetQuad(-3, -3, 3, 3, 0.25f);
        gl.LookDownZ(box);
        // Lets the quad be hit whichever way it faces.
        glDisable(GL_CULL_FACE);
        if (c.slope != 0.0) {
            // Tilted about the line x = 0, z = 0.25.
            const double angle = std::atan(c.slope) * 180.0 / M_PI;
            auto* tilt = new lmoBaseTransform();
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            // The pivot moves to the origin, the turn is made, and the pivot moves back. The
            // negative angle about y makes z rise with x, by tan(angle) = slope.
            glTranslated(0, 0, 0.25);
            glRotated(-angle, 0, 1, 0);
            glTranslated(0, 0, -0.25);
            double m[16];
            glGetDoublev(GL_MODELVIEW_MATRIX, m);
            glPopMatrix();
            tilt->Set(m);
            plane->SetTransform(tilt);
        } else {
            plane->SetTransform(nullptr);
        }
        // Ortho along -z: the window point alone fixes x and y.
        const double x = (2.0 * c.x / 200.0 - 1.0) * aspect * r;
        // For pixel (150, 40), y is (220 / 150 - 1) * r = 0.81 and x is 0.5 * 2.31 = 1.15; with
        // slope 0.3 the plane there is at z = 0.60.
        const double y = (2.0 * (150 - c.y) / 150.0 - 1.0) * r;
        const double z = 0.25 + c.slope * x;
        // Values off the plane, so a result that was never written cannot pass.
        float point[3] = {9, 9, 9};
        ASSERT_EQ(gl.camera()->PickPoint(c.x, c.y, point), LUMO_OK);
        EXPECT_NEAR(point[0], x, 1e-4);
        EXPECT_NEAR(point[1], y, 1e-4);
        EXPECT_NEAR(point[2], z, c.tolerance) << c.x << "," << c.y << " slope " << c.slope;
    }

    // Empty space: code 8, output untouched, no re-centring.
    float point[3] = {7, 7, 7};
    plane->GetState()->SetStateAttribute(LUMO_STATE_HIDDEN, true);
    EXPECT_EQ(gl.camera()->PickPoint(100, 75, point), LUMO_NOTHING_DRAWN);
    EXPECT_EQ(point[0], 7.0f);
    double before[16], after[16];
    // A pick that hits nothing must leave the view matrix exactly as it was, hence the comparison
    // without tolerance.
    gl.camera()->GetModelView(before);
    EXPECT_FALSE(gl.camera()->SetRotationCentreFromPick(100, 75));
    gl.camera()->GetModelView(after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before[i], after[i]);
    // The scene is destroyed before the view, which was declared first. Without this the view's
    // destructor would take its listener off a dead scene.
    gl.view()->SetScene(nullptr);
}

TEST(lmoCamera, PickPointNeedsANamedNodeAndAView) {
    OffscreenView gl(64, 64);
    lmoScene scene;
    auto* plane = new TestNode();
    plane->SetQuad(-3, -3, 3, 3, 0);
    plane->SetUserType(0); // drawn and hit, but names itself to nobody
    scene.AddNode(plane, 1);
    gl.view()->SetScene(&scene);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    gl.LookDownZ(box);
    float point[3];
    EXPECT_EQ(gl.camera()->PickPoint(32, 32, point), LUMO_NOTHING_DRAWN);
    EXPECT_FALSE(gl.camera()->SetRotationCentreFromPick(32, 32));
    // Only the user type changes here, so the pick now succeeding is due to it alone.
    plane->SetUserType(8);
    EXPECT_EQ(gl.camera()->PickPoint(32, 32, point), LUMO_OK);
    EXPECT_TRUE(gl.camera()->SetRotationCentreFromPick(32, 32));
    EXPECT_NEAR(gl.camera()->m_rotationCentre[2], 0.0, 1e-4);
    gl.view()->SetScene(nullptr);

    // With no view there is no scene to pick in, which is reported as its own code and not as a
    // miss.
    lmoCamera detached(nullptr, 10, 10);
    EXPECT_EQ(detached.PickPoint(5, 5, point), LUMO_NO_VIEW);
}

TEST(lmoCamera, EmptyBoxAndZeroHeightGiveAFiniteProjection) {
    OffscreenView gl(64, 64);
    lmoCamera* camera = gl.camera();
    const double empty[6] = {0, 0, 0, 0, 0, 0};
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    struct Case {
        const double* box;
        int width, height;
        bool perspective;
    };
    // The empty box has radius 0 and would give a volume without extent; a height of 0 would make
    // the aspect ratio a division by zero. Both are tried alone and together, in both projections.
    const Case cases[] = {{empty, 64, 64, false}, {empty, 64, 64, true}, {box, 64, 0, false},
                          {box, 64, 0, true},     {empty, 0, 0, false},  {empty, 0, 0, true}};
    for (const Case& c : cases) {
        camera->FitToBox(c.box);
        if (camera->IsPerspective() != c.perspective) camera->TogglePerspective();
        camera->Resize(c.width, c.height);
        const auto projection = ProjectionMatrix();
        EXPECT_TRUE(AllFinite(projection)) << c.width << "x" << c.height << " perspective " << c.perspective;
        // A frustum (w from -z) means glFrustum took the near and far planes.
        if (c.perspective) {
            // Element 11 is 0 in an orthographic matrix. glFrustum rejects a near plane that is
            // not positive, or equal opposite bounds, and then leaves the matrix unchanged.
            EXPECT_EQ(projection[11], -1.0);
        }
        double modelView[16];
        camera->GetModelView(modelView);
        for (double v : modelView)
            EXPECT_TRUE(std::isfinite(v));
        // Projection has to stay finite as well, even with a viewport of no size.
        const float p[3] = {0.5f, 0.5f, 0.5f};
        float window[3] = {0, 0, 0};
        camera->Project(p, window);
        for (float v : window)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(lmoCamera, ResizeKeepsTheLowerIntegerCentre) {
    OffscreenView gl(64, 64);
    // Odd sizes show the rounding: 201 / 2 gives 100 and 151 / 2 gives 75, while the GL viewport
    // keeps the full size.
    gl.camera()->Resize(201, 151);
    EXPECT_EQ(gl.camera()->GetWidth(), 201);
    EXPECT_EQ(gl.camera()->GetHeight(), 151);
    EXPECT_EQ(gl.camera()->m_viewportCentre[0], 100);
    EXPECT_EQ(gl.camera()->m_viewportCentre[1], 75);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 201);
    EXPECT_EQ(viewport[3], 151);
}

TEST(lmoCamera, SnapshotIsCurrentUntilTheCameraMoves) {
    OffscreenView gl(64, 64);
    OffscreenView other(64, 64);
    lmoCamera* camera = gl.camera();
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    camera->FitToBox(box);
    // The caller owns the snapshot. Later turns of the camera do not alter it, which is what lets
    // it be restored below.
    std::unique_ptr<ILumoCameraSnapshot> snapshot(camera->TakeSnapshot());
    EXPECT_TRUE(snapshot->IsCurrent());
    EXPECT_FALSE(other.camera()->EqualsSnapshot(snapshot.get()));
    EXPECT_FALSE(camera->EqualsSnapshot(nullptr));

    camera->Rotate(10, false, false, true);
    EXPECT_FALSE(snapshot->IsCurrent());
    ASSERT_EQ(camera->RestoreSnapshot(snapshot.get()), LUMO_OK);
    EXPECT_TRUE(snapshot->IsCurrent());
    // A field is changed directly to show that the comparison covers the window bounds as well as
    // the orientation.
    camera->m_top += 1.0;
    EXPECT_FALSE(snapshot->IsCurrent());
    camera->RestoreSnapshot(snapshot.get());
    camera->TogglePerspective();
    EXPECT_FALSE(snapshot->IsCurrent());
    // Switching twice brings the same state back, and the snapshot counts as current again: values
    // are compared, not the number of changes.
    camera->TogglePerspective();
    EXPECT_TRUE(snapshot->IsCurrent());
    EXPECT_EQ(camera->RestoreSnapshot(nullptr), LUMO_NULL_ARGUMENT);
}

TEST(lmoCamera, SnapshotOutlivingItsCameraIsNeverCurrent) {
    // Declared outside the block so that it survives the view and its camera. IsCurrent must then
    // answer false without using the destroyed camera.
    std::unique_ptr<ILumoCameraSnapshot> snapshot;
    {
        OffscreenView gl(16, 16);
        snapshot.reset(gl.camera()->TakeSnapshot());
        EXPECT_TRUE(snapshot->IsCurrent());
    }
    EXPECT_FALSE(snapshot->IsCurrent());
}

// 400 x 300, looking down -z at a box centred away from the origin: the window centre lies at
// depth 0, a corner at depth 0.5, and points beyond 1.5 r are pulled onto that sphere about
// the centre.
TEST(lmoCamera, UnprojectToSphereDepthsAndClamp) {
    OffscreenView gl(400, 300);
    const double box[6] = {4, 4, 4, 6, 6, 6};
    gl.LookDownZ(box);
    lmoCamera* camera = gl.camera();
    const double r = std::sqrt(3.0), aspect = 400.0 / 300.0;
    struct Case {
        float x, y;
        double depth;
    };
    // The middle of the window is paired with the near plane and two opposite corners with the
    // depth halfway through the volume.
    const Case cases[] = {{200, 150, 0.0}, {0, 0, 0.5}, {400, 300, 0.5}};
    for (const Case& c : cases) {
        // Orthographic from the eye at z = 3r (eye space) with near -10r and far 50r.
        const double eyeZ = -(-10.0 * r + c.depth * 60.0 * r);
        const double wx = (2.0 * c.x / 400.0 - 1.0) * aspect * r;
        const double wy = (2.0 * (300.0 - c.y) / 300.0 - 1.0) * r;
        // For the middle pixel eyeZ is 10r, so the point is 13r in front of the centre. For a
        // corner eyeZ is -20r, which puts it 17r behind, and 17.1r away once the sideways offset
        // is counted.
        double p[3] = {5 + wx, 5 + wy, 5 + 3.0 * r + eyeZ};
        double d = std::sqrt((p[0] - 5) * (p[0] - 5) + (p[1] - 5) * (p[1] - 5) + (p[2] - 5) * (p[2] - 5));
        // Scaling about the centre keeps the direction and sets the distance to 1.5r: k is 1.5 /
        // 13 = 0.115 for the middle and about 0.088 for a corner. The assertion makes sure each
        // case really exercises the clamp.
        const double k = 1.5 * r / d;
        ASSERT_LT(k, 1.0);
        for (double& v : p)
            v = 5 + k * (v - 5);
        const float window[2] = {c.x, c.y};
        float model[3];
        ASSERT_EQ(camera->UnprojectToSphere(window, model), LUMO_OK);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(model[i], p[i], 1e-3) << c.x << "," << c.y << " axis " << i;
    }
}

TEST(lmoCamera, ResetViewUsesTheGivenOrientation) {
    OffscreenView gl(64, 64);
    lmoCamera* camera = gl.camera();
    const double box[6] = {1, 1, 1, 3, 3, 3};
    camera->FitToBox(box);
    // Knocks one bound out of place, so that ResetView has to put it back to minus the radius.
    camera->m_left = 5;
    // A quarter turn about z in column-major order: x goes to y and y to -x. The centre (2, 2, 2)
    // turns into (-2, 2, 2), and the translation is its negative.
    const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    camera->ResetView(true, turn);
    double m[16];
    camera->GetModelView(m);
    EXPECT_DOUBLE_EQ(camera->m_left, -camera->m_radius);
    EXPECT_DOUBLE_EQ(m[1], 1.0);
    // turn * translate(-centre): the centre (2, 2, 2) maps to the origin.
    EXPECT_DOUBLE_EQ(m[12], 2.0);
    EXPECT_DOUBLE_EQ(m[13], -2.0);
    EXPECT_DOUBLE_EQ(m[14], -2.0);
    // Without a given orientation the default one is used, about the same centre.
    camera->ResetView(false, nullptr);
    camera->GetModelView(m);
    const auto expected = GlDefaultOrientation(camera->m_centre);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[static_cast<size_t>(i)], 1e-5);
}

TEST(lmoCamera, RotateTurnsInEyeSpace) {
    OffscreenView gl(64, 64);
    lmoCamera* camera = gl.camera();
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    gl.LookDownZ(box);
    // The last flag selects the z axis of the eye, which points at the viewer, so the turn is seen
    // as counter-clockwise.
    camera->Rotate(90, false, false, true);
    const float x[3] = {1, 0, 0};
    float window[3];
    camera->ApplyModelView();
    camera->Project(x, window);
    // Model +x now points up the window (smaller window y).
    EXPECT_NEAR(window[0], 32.0f, 1e-3);
    EXPECT_LT(window[1], 32.0f);
    camera->SetMousePosition(3, 4);
    // Each call moves the current position into the previous one before storing the new: after (3,
    // 4) and (5, 6) the previous x is 3 and the current y is 6.
    camera->SetMousePosition(5, 6);
    EXPECT_EQ(camera->m_previousMousePosition[0], 3);
    EXPECT_EQ(camera->m_mousePosition[1], 6);
    camera->SetMouseState(1, 7, 8, 0.5, 1.5, 2.5);
    EXPECT_EQ(camera->m_mouseMode, 1);
    EXPECT_EQ(camera->m_mouseB, 8);
    EXPECT_EQ(camera->m_mousePoint[2], 2.5);
}
