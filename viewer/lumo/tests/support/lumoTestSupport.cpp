/*
 * Lets tests build a small node tree, draw it into an off-screen GL surface and compare the pixels
 * read back with expected colours. A TestNode records what a draw handed it, draws its quad, then
 * passes the call on to its children. An OffscreenView makes the surface before the view that
 * draws on it. Pixel and Frame read from whichever GL context is current, so with several views
 * the wanted one must be made current first.
 */
#include <gtest/gtest.h>

#include "lumoTestSupport.h"

#include "glContext.h"

#include <GL/gl.h>

#include <cstdlib>

TestNode::TestNode(std::string t, std::vector<std::string>* l) : tag(std::move(t)), log(l) {}

// The draw records are left out, so a copy starts at draws 0 and colour -1. The log pointer is
// shared: both nodes append to the same vector.
TestNode::TestNode(const TestNode& other)
    : lmoHierarchyNode(other), tag(other.tag), log(other.log), hasQuad(other.hasQuad),
      children(other.children) {
    for (int i = 0; i < 5; ++i)
        quad[i] = other.quad[i];
    for (TestNode* child : children)
        child->AddRef();
}

TestNode& TestNode::operator=(const TestNode& other) {
    if (this == &other) return *this;
    lmoHierarchyNode::operator=(other);
    // References to the new children are taken before the old ones are dropped, so a child in both
    // lists cannot reach zero in between.
    for (TestNode* child : other.children)
        child->AddRef();
    for (TestNode* child : children)
        child->Release();
    children = other.children;
    tag = other.tag;
    log = other.log;
    hasQuad = other.hasQuad;
    for (int i = 0; i < 5; ++i)
        quad[i] = other.quad[i];
    return *this;
}

TestNode::~TestNode() {
    for (TestNode* child : children)
        child->Release();
}

void TestNode::SetQuad(float x0, float y0, float x1, float y1, float z) {
    hasQuad = true;
    quad[0] = x0;
    quad[1] = y0;
    quad[2] = x1;
    quad[3] = y1;
    quad[4] = z;
}

void TestNode::AddChild(TestNode* child) {
    child->AddRef();
    children.push_back(child);
}

EnumLumoError TestNode::OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) {
    ++draws;
    // Logged before the children are drawn, so a parent's tag comes ahead of theirs.
    if (log) log->push_back(tag);
    // Must stay outside glBegin and glEnd, where GL does not allow state queries.
    glGetFloatv(GL_CURRENT_COLOR, drawnColor);
    drawnSelected = state && state->GetStateAttribute(LUMO_STATE_SELECTED);
    if (hasQuad) {
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(quad[0], quad[1], quad[4]);
        glVertex3f(quad[2], quad[1], quad[4]);
        glVertex3f(quad[2], quad[3], quad[4]);
        glVertex3f(quad[0], quad[3], quad[4]);
        glEnd();
    }
    for (TestNode* child : children)
        child->Draw(mode, mask, state);
    return LUMO_OK;
}

ILumoApi* Api() {
    ILumoApi* api = nullptr;
    LumoInit(&api);
    return api;
}

OffscreenView::OffscreenView(int width, int height) : m_width(width), m_height(height) {
    std::string error;
    m_surface = glOffscreenSurface::Create(width, height, glPixelFormat(), &error);
    if (!m_surface) {
        // A constructor has no return value and the lines below need the surface, so the failure
        // is recorded and the process ends here.
        ADD_FAILURE() << "no off-screen surface: " << error;
        std::abort();
    }
    m_view = static_cast<lmoWindowsView*>(Api()->CreateView(m_surface.get()));
    EXPECT_EQ(m_view->Initialize(), LUMO_OK);
}

OffscreenView::~OffscreenView() {
    // Deleted in the body because members are destroyed after it: the surface still exists while
    // the view's destructor runs.
    delete m_view;
}

void OffscreenView::LookDownZ(const double box[6]) {
    camera()->FitToBox(box);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    camera()->ResetView(true, identity);
    camera()->ApplyModelView();
}

Rgb OffscreenView::Pixel(int x, int y) const {
    // Zeroed so that a read GL rejects gives black rather than stray bytes.
    unsigned char rgba[4] = {};
    glFinish();
    glReadBuffer(glContext::CurrentDrawBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

std::vector<Rgb> OffscreenView::Frame() const {
    std::vector<unsigned char> rgb(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
    glFinish();
    glReadBuffer(glContext::CurrentDrawBuffer());
    // Rows must be packed without padding: at width 5 a row is 15 bytes, and GL's default
    // alignment of 4 would make it 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::vector<Rgb> frame(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    // Pixel (x, y) lands at y * width + x, counted from the bottom row: at width 4, (1, 2) is
    // entry 9, from bytes 27 to 29.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    return frame;
}

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ") is not within " << tolerance << " of (" << expected[0]
                                                 << ", " << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}
