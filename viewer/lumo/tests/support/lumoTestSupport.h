#pragma once

#include "ILumoApi.h"
#include "ILumoView.h"
#include "glOffscreenSurface.h"
#include "lmoCamera.h"
#include "lmoHierarchyNode.h"
#include "lmoWindowsView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// A hierarchy node that can draw an axis-aligned quad at a fixed z, hold children (one
// reference each) and log its draws.
class TestNode : public lmoHierarchyNode {
public:
    explicit TestNode(std::string tag = "", std::vector<std::string>* log = nullptr);
    TestNode(const TestNode& other);
    TestNode& operator=(const TestNode& other);
    ~TestNode() override;

    void SetQuad(float x0, float y0, float x1, float y1, float z);
    void AddChild(TestNode* child);

    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    std::string tag;
    std::vector<std::string>* log;
    bool hasQuad = false;
    float quad[5] = {0, 0, 0, 0, 0};
    float drawnColor[4] = {-1, -1, -1, -1}; // current colour at the last OnDraw
    bool drawnSelected = false;             // selected bit of the state OnDraw received
    int draws = 0;
    std::vector<TestNode*> children;
};

// An initialised view on an off-screen surface, its context current.
class OffscreenView {
public:
    OffscreenView(int width, int height);
    ~OffscreenView();

    lmoWindowsView* view() const { return m_view; }
    lmoCamera* camera() const { return static_cast<lmoCamera*>(m_view->GetCamera()); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Camera looking down -z at the box's centre, model x and y along the window axes.
    void LookDownZ(const double box[6]);
    // Pixel at (x, y) counted from the bottom left, as GL reads it.
    Rgb Pixel(int x, int y) const;
    std::vector<Rgb> Frame() const;

private:
    int m_width;
    int m_height;
    std::unique_ptr<glOffscreenSurface> m_surface;
    lmoWindowsView* m_view = nullptr;
};

ILumoApi* Api();
::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance);
