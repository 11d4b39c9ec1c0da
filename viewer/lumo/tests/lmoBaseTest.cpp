/*
 * Checks reference counting, node copying, state merging, colour conversion, transforms, boxes,
 * pick names and node drawing. Counted objects start at zero references and are deleted by the
 * Release that brings them back to zero, so the ownership tests compare exact counts, read through
 * RefCount. The last two tests make an OffscreenView first because they read colours and pixels
 * back from GL; the others need no context.
 */
#include <gtest/gtest.h>

#include "lumoTestSupport.h"

#include "lmoBaseProperty.h"
#include "lmoBaseTransform.h"
#include "lmoBoundBox.h"
#include "lmoDataNode.h"

#include <GL/gl.h>

namespace {

// Reports its own destruction through the caller's flag, which must outlive the property.
class CountedProperty : public lmoBaseProperty {
public:
    explicit CountedProperty(bool* deleted) : m_deleted(deleted) {}
    ~CountedProperty() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Reads the count as what Release returns after a matching AddRef. The object needs at least one
// reference beforehand: from zero, the pair would go to 1 and back to 0 and delete it.
int RefCount(lmoBase* object) {
    object->AddRef();
    return object->Release();
}

} // namespace

TEST(lmoBase, ReleaseOfTheLastReferenceDeletes) {
    bool deleted = false;
    auto* property = new CountedProperty(&deleted);
    EXPECT_EQ(property->AddRef(), 1);
    EXPECT_EQ(property->AddRef(), 2);
    EXPECT_EQ(property->Release(), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(property->Release(), 0);
    EXPECT_TRUE(deleted);
}

TEST(lmoBaseNode, SetPropertyHoldsOneReference) {
    bool deleted = false;
    auto* property = new CountedProperty(&deleted);
    // The test's own reference keeps the property alive while the node lets go of it, so a count
    // of 2 below means the test plus the node.
    property->AddRef();
    {
        TestNode node;
        node.SetProperty(property);
        EXPECT_EQ(RefCount(property), 2);
        // Setting the same property again must neither add a reference nor drop the one held.
        node.SetProperty(property);
        EXPECT_EQ(RefCount(property), 2);
        node.SetProperty(nullptr);
        EXPECT_EQ(RefCount(property), 1);
        // Left set on purpose, so that the node's destructor has a reference to give back at the
        // end of the block.
        node.SetProperty(property);
    }
    EXPECT_EQ(RefCount(property), 1);
    property->Release();
    EXPECT_TRUE(deleted);
}

TEST(lmoBaseNode, CopiesStartUnreferencedAndTakeTheirOwnReferences) {
    auto* property = new lmoBaseProperty(1, 2, 3, 4);
    auto* transform = new lmoBaseTransform();
    auto* child = new TestNode("child");
    auto* original = new TestNode("original");
    original->AddRef();
    // The test takes no references to the property, transform or child; the nodes are their only
    // owners, and the counts below equal the number of nodes holding them.
    original->SetProperty(property);
    original->SetTransform(transform);
    original->SetUserType(7);
    original->SetUserData(99);
    original->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, true);
    original->AddChild(child);

    auto* copy = new TestNode(*original);
    // The original already has one reference, so a copied count would give 2 here.
    EXPECT_EQ(copy->AddRef(), 1);
    EXPECT_EQ(copy->GetProperty(), property);
    EXPECT_EQ(copy->GetTransform(), transform);
    EXPECT_EQ(copy->GetUserType(), 7);
    EXPECT_EQ(copy->GetUserData(), 99u);
    EXPECT_TRUE(copy->GetState()->GetStateAttribute(LUMO_STATE_SELECTED));
    // A pick name identifies one node, so a copy needs its own.
    EXPECT_NE(copy->GetPickName(), original->GetPickName());
    EXPECT_EQ(RefCount(property), 2);
    EXPECT_EQ(RefCount(transform), 2);
    // The child is shared by both parents and not cloned.
    EXPECT_EQ(RefCount(child), 2);

    auto* target = new TestNode("target");
    // Two references set the target apart from the original, which has one; the count staying at 2
    // shows that assignment leaves it alone.
    target->AddRef();
    target->AddRef();
    *target = *original;
    EXPECT_EQ(RefCount(target), 2);
    EXPECT_EQ(RefCount(property), 3);
    EXPECT_EQ(target->GetUserType(), 7);

    // Each Release matches an AddRef above. The last node to go also drops the last references to
    // property, transform and child.
    target->Release();
    target->Release();
    copy->Release();
    original->Release();
}

TEST(lmoBaseState, CombineInheritsSelectionAndHighlightButNotHiding) {
    struct Case {
        unsigned own, parent;
        bool hidden, selected, highlighted;
    };
    // Bits from the right are hidden, hidden too, selected, highlighted. A parent of 0b0011 leaves
    // the child visible, while own 0b0100 with parent 0b1000 gives both selected and highlighted.
    const Case cases[] = {
        {0b0000, 0b0000, false, false, false}, {0b0001, 0b0000, true, false, false},
        {0b0000, 0b0011, false, false, false}, {0b0000, 0b0100, false, true, false},
        {0b0000, 0b1000, false, false, true},  {0b0100, 0b1000, false, true, true},
    };
    for (const Case& c : cases) {
        lmoBaseState own, parent;
        for (int bit = 0; bit < 4; ++bit) {
            own.SetStateAttribute(static_cast<EnumLumoStateAttributes>(bit), (c.own >> bit) & 1);
            parent.SetStateAttribute(static_cast<EnumLumoStateAttributes>(bit), (c.parent >> bit) & 1);
        }
        // Combine returns a new object with no references that belongs to the caller, so it is
        // deleted directly.
        std::unique_ptr<lmoBaseState> combined(own.Combine(&parent));
        EXPECT_EQ(combined->GetStateAttribute(LUMO_STATE_HIDDEN), c.hidden) << c.own << "/" << c.parent;
        EXPECT_EQ(combined->GetStateAttribute(LUMO_STATE_SELECTED), c.selected) << c.own << "/" << c.parent;
        EXPECT_EQ(combined->GetStateAttribute(LUMO_STATE_HIGHLIGHTED), c.highlighted)
            << c.own << "/" << c.parent;
    }
    lmoBaseState state;
    // Toggle turns the bit on, setting it to true must keep it on, and the second toggle turns it
    // off. A set that behaved like a toggle would fail the first check.
    state.ToggleStateAttribute(LUMO_STATE_SELECTED);
    state.SetStateAttribute(LUMO_STATE_SELECTED, true);
    EXPECT_TRUE(state.GetStateAttribute(LUMO_STATE_SELECTED));
    state.ToggleStateAttribute(LUMO_STATE_SELECTED);
    EXPECT_FALSE(state.GetStateAttribute(LUMO_STATE_SELECTED));
}

TEST(lmoBaseProperty, ColourConversionTruncatesAndClamps) {
    lmoBaseProperty property;
    unsigned char bytes[4];
    property.GetColor(bytes);
    EXPECT_EQ(bytes[0], 128);
    EXPECT_EQ(bytes[3], 255);
    // Floats are scaled by 255, cut to an integer and clamped: 1.5 ends at 255 and -0.25 at 0.
    const float in[4] = {0.5f, 1.0f, 1.5f, -0.25f};
    property.SetColor(in);
    property.GetColor(bytes);
    EXPECT_EQ(bytes[0], 127); // 127.5 truncated
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 0);
    float out[4];
    // The way back divides by 255: 51 gives 0.2 and 102 gives 0.4.
    const unsigned char set[4] = {51, 0, 255, 102};
    property.SetColor(set);
    property.GetColor(out);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    EXPECT_FLOAT_EQ(out[3], 0.4f);
}

TEST(lmoBaseTransform, GetReportsMissingMatrixAndNullOutput) {
    lmoBaseTransform transform;
    double out[16];
    EXPECT_EQ(transform.Get(out), LUMO_TRANSFORM_NOT_SET);
    // Column-major as in GL: scales 1, 2, 3 on the diagonal and the translation (4, 5, 6) in
    // elements 12 to 14.
    const double matrix[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    transform.Set(matrix);
    EXPECT_EQ(transform.Get(nullptr), LUMO_NULL_ARGUMENT);
    ASSERT_EQ(transform.Get(out), LUMO_OK);
    EXPECT_EQ(out[5], 2.0);
    EXPECT_EQ(out[14], 6.0);
    // Null clears the matrix, so Get reports it missing again.
    transform.Set(nullptr);
    EXPECT_EQ(transform.Get(out), LUMO_TRANSFORM_NOT_SET);
}

TEST(lmoBoundBox, SetGetAndExpand) {
    lmoBoundBox box;
    double out[6];
    EXPECT_EQ(box.Get(out), LUMO_BOX_NOT_SET);
    EXPECT_EQ(box.Get(nullptr), LUMO_NULL_ARGUMENT);
    EXPECT_EQ(box.Expand(nullptr), LUMO_NULL_BOX);
    // The first three values are the minimum corner and the last three the maximum. Expanding an
    // unset box simply takes over the given one.
    const double a[6] = {0, 1, 2, 3, 4, 5};
    ASSERT_EQ(box.Expand(a), LUMO_OK);
    ASSERT_EQ(box.Get(out), LUMO_OK);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], a[i]);
    // Each axis is merged separately: minima (0, 1, 2) with (-1, 2, 1) give (-1, 1, 1), maxima (3,
    // 4, 5) with (2, 9, 5) give (3, 9, 5).
    const double b[6] = {-1, 2, 1, 2, 9, 5};
    box.Expand(b);
    box.Get(out);
    const double expected[6] = {-1, 1, 1, 3, 9, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    box.Set(nullptr);
    EXPECT_EQ(box.Get(out), LUMO_BOX_NOT_SET);
}

TEST(lmoHierarchyNode, PickNamesResolveOnlyLiveNodes) {
    auto* a = new TestNode();
    auto* b = new TestNode();
    const std::uint32_t nameA = a->GetPickName();
    const std::uint32_t nameB = b->GetPickName();
    EXPECT_NE(nameA, 0u);
    EXPECT_NE(nameA, nameB);
    EXPECT_EQ(lmoHierarchyNode::FromPickName(nameA), a);
    EXPECT_EQ(lmoHierarchyNode::FromPickName(nameB), b);
    // The nodes were never referenced, so delete is used in place of Release. A name left over in
    // a hit record must then resolve to null, as does 0, which no node gets.
    delete a;
    EXPECT_EQ(lmoHierarchyNode::FromPickName(nameA), nullptr);
    EXPECT_EQ(lmoHierarchyNode::FromPickName(0), nullptr);
    delete b;
}

// The colour a node's geometry is drawn in, by its own state, its parent's and its property.
TEST(lmoBaseNode, DrawChoosesTheColourByState) {
    OffscreenView gl(16, 16);
    struct Case {
        const char* what;
        unsigned own, parent;
        bool property;
        bool drawn;
        float red, green, blue;
    };
    // Selection (red) wins over highlighting (blue), which wins over the property (green); with
    // none of them the current colour stays. Either hidden bit of the node itself stops the
    // drawing, the parent's do not.
    const Case cases[] = {
        {"plain", 0, 0, false, true, 0.25f, 0.25f, 0.25f},
        {"own property", 0, 0, true, true, 0.0f, 1.0f, 0.0f},
        {"highlighted", 0b1000, 0, true, true, 0.0f, 0.0f, 1.0f},
        {"selected and highlighted", 0b1100, 0, true, true, 1.0f, 0.0f, 0.0f},
        {"parent selected", 0, 0b0100, true, true, 1.0f, 0.0f, 0.0f},
        {"hidden", 0b0001, 0, true, false, 0, 0, 0},
        {"hidden, second bit", 0b0010, 0, true, false, 0, 0, 0},
        {"parent hidden", 0, 0b0011, true, true, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        TestNode node;
        if (c.property) node.SetProperty(new lmoBaseProperty(0, 255, 0, 255));
        for (int bit = 0; bit < 4; ++bit)
            node.GetState()->SetStateAttribute(static_cast<EnumLumoStateAttributes>(bit), (c.own >> bit) & 1);
        lmoBaseState parent;
        for (int bit = 0; bit < 4; ++bit)
            parent.SetStateAttribute(static_cast<EnumLumoStateAttributes>(bit), (c.parent >> bit) & 1);
        // This grey matches none of the other expected colours, so it shows both that a plain node
        // keeps the current colour and that Draw puts it back, also for hidden nodes.
        glColor4f(0.25f, 0.25f, 0.25f, 1.0f);
        EXPECT_EQ(node.Draw(0, 0, &parent), LUMO_OK);
        EXPECT_EQ(node.draws, c.drawn ? 1 : 0) << c.what;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(node.drawnColor[0], c.red) << c.what;
            EXPECT_FLOAT_EQ(node.drawnColor[1], c.green) << c.what;
            EXPECT_FLOAT_EQ(node.drawnColor[2], c.blue) << c.what;
            // Red is 1 only in the selected cases, so it doubles as the expected selection flag.
            EXPECT_EQ(node.drawnSelected, c.red == 1.0f) << c.what;
        }
        GLfloat after[4];
        glGetFloatv(GL_CURRENT_COLOR, after);
        EXPECT_FLOAT_EQ(after[0], 0.25f) << c.what << ": colour not restored";
    }
}

TEST(lmoBaseNode, DrawToFrontDrawsAndRestoresTheDrawBuffer) {
    OffscreenView gl(16, 16);
    // Identity matrices make the quad from -1 to 1 fill the window; with lighting, depth test and
    // culling off, the pixel holds the property's colour exactly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLint before = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &before);
    TestNode node;
    node.SetQuad(-1, -1, 1, 1, 0);
    node.SetProperty(new lmoBaseProperty(255, 255, 0, 255));
    // A null parent state is accepted, as for a root node.
    node.DrawToFront(0, 0, nullptr);
    GLint after = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(Near(gl.Pixel(8, 8), {255, 255, 0}, 0));
}
