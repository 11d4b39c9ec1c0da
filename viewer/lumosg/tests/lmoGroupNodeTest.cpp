/*
 * Checks that the group nodes take one reference for each entry they hold, give it back on
 * removal, replacement or destruction, and draw their contents in insertion order. Counts are read
 * with RefCount, which adds a reference and releases it again, so an object needs an owner before
 * it is measured. For that reason a test takes its own reference before handing an object over,
 * and releases it last. Draw order is read from a string log shared by the nodes of a test.
 */
#include <gtest/gtest.h>

#include "sgTestView.h"

#include "lmoBaseTransform.h"
#include "lmoLeafNode.h"
#include "lmoNodeTransform.h"

#include <string>

namespace {

// A data node that logs its draws.
class LoggingData : public lmoDataNode {
public:
    LoggingData(std::string t, std::vector<std::string>* l) : tag(std::move(t)), log(l) {}
    EnumLumoError OnDraw(EnumLumoDrawWhat, unsigned char, const lmoBaseState*) override {
        log->push_back(tag);
        return LUMO_OK;
    }
    std::string tag;
    // Borrowed, so the vector must outlive every draw. It may be null only for a node that is
    // never drawn, because OnDraw dereferences it.
    std::vector<std::string>* log;
};

} // namespace

// AddChild refuses a node that is already present, while PushChild accepts it again, and each
// accepted entry costs one reference. For a the count is 1 from the test, 2 after AddChild, still
// 2 after the refusal and 3 after PushChild.
TEST(lmoBranchNode, ChildrenKeepOneReferencePerEntry) {
    OffscreenView gl(8, 8);
    std::vector<std::string> log;
    lmoBranchNode branch;
    auto* a = new TestNode("a", &log);
    auto* b = new TestNode("b", &log);
    a->AddRef();
    EXPECT_EQ(branch.AddChild(a), LUMO_OK);
    EXPECT_EQ(branch.AddChild(a), LUMO_NODE_PRESENT);
    EXPECT_EQ(RefCount(a), 2);
    EXPECT_EQ(branch.PushChild(b), LUMO_OK);
    EXPECT_EQ(branch.PushChild(a), LUMO_OK);
    EXPECT_EQ(RefCount(a), 3);
    EXPECT_EQ(branch.AddChild(nullptr), LUMO_NULL_NODE);
    EXPECT_EQ(branch.PushChild(nullptr), LUMO_NULL_NODE);
    EXPECT_EQ(branch.GetNumChildren(), 3);
    EXPECT_EQ(branch.GetChild(0), a);
    EXPECT_EQ(branch.GetChild(2), a);
    EXPECT_EQ(branch.GetChild(3), nullptr);
    EXPECT_EQ(branch.GetChild(-1), nullptr);

    branch.Draw(0, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    EXPECT_EQ(branch.RemoveChild(a), LUMO_OK); // the first entry only
    // The list was a, b, a. Dropping the front entry shifts the others down, and the later entry
    // keeps its own reference to a, so the count goes from 3 to 2.
    EXPECT_EQ(branch.GetChild(0), b);
    EXPECT_EQ(branch.GetChild(1), a);
    EXPECT_EQ(RefCount(a), 2);
    EXPECT_EQ(branch.RemoveChild(nullptr), LUMO_NULL_NODE);
    // The failed lookup must leave the count alone: this node lives on the stack and has no
    // reference to give back.
    TestNode stranger;
    EXPECT_EQ(branch.RemoveChild(&stranger), LUMO_NODE_NOT_FOUND);
    EXPECT_EQ(branch.RemoveAllChildren(), LUMO_OK);
    EXPECT_EQ(branch.GetNumChildren(), 0);
    EXPECT_EQ(RefCount(a), 1);
    a->Release();
}

TEST(lmoLeafNode, DataNodesInOrderWithTheirCodes) {
    OffscreenView gl(8, 8);
    std::vector<std::string> log;
    lmoLeafNode leaf;
    auto* first = new LoggingData("first", &log);
    auto* second = new LoggingData("second", &log);
    first->AddRef();
    EXPECT_EQ(leaf.AddData(first), LUMO_OK);
    EXPECT_EQ(leaf.AddData(first), LUMO_DATA_PRESENT);
    EXPECT_EQ(leaf.AddData(second), LUMO_OK);
    EXPECT_EQ(leaf.AddData(nullptr), LUMO_NULL_DATA);
    // One reference is the test's and one the leaf's; the refused second AddData took none.
    EXPECT_EQ(RefCount(first), 2);
    leaf.Draw(0, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(leaf.RemoveData(nullptr), LUMO_NULL_DATA);
    EXPECT_EQ(leaf.RemoveData(first), LUMO_OK);
    EXPECT_EQ(leaf.RemoveData(first), LUMO_DATA_NOT_FOUND);
    EXPECT_EQ(RefCount(first), 1);
    first->Release();

    // A hidden data node is skipped; a hidden leaf hides all of them.
    log.clear();
    auto* third = new LoggingData("third", &log);
    leaf.AddData(third);
    // The leaf's reference alone keeps this node alive, so the pointer is usable only while the
    // node stays in the leaf.
    second->GetState()->SetStateAttribute(LUMO_STATE_HIDDEN, true);
    leaf.Draw(0, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"third"}));
    leaf.GetState()->SetStateAttribute(LUMO_STATE_HIDDEN_TOO, true);
    leaf.Draw(0, 0, nullptr);
    // The log was not cleared in between, so the unchanged single entry means the last draw added
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"third"}));
}

TEST(lmoSingleDataLeafNode, HoldsOneDataNode) {
    OffscreenView gl(8, 8);
    std::vector<std::string> log;
    lmoSingleDataLeafNode leaf;
    EXPECT_EQ(leaf.Draw(0, 0, nullptr), LUMO_OK); // nothing to draw is not an error
    auto* a = new LoggingData("a", &log);
    auto* b = new LoggingData("b", &log);
    a->AddRef();
    leaf.SetData(a);
    // Setting the node already held must not change its count, which stays at one for the test and
    // one for the leaf.
    leaf.SetData(a);
    EXPECT_EQ(RefCount(a), 2);
    leaf.Draw(0, 0, nullptr);
    leaf.SetData(b);
    EXPECT_EQ(RefCount(a), 1);
    EXPECT_EQ(leaf.GetData(), b);
    leaf.Draw(0, 0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The leaf was the only owner of b, so b must not be used after this.
    leaf.SetData(nullptr);
    EXPECT_EQ(leaf.GetData(), nullptr);
    a->Release();
}

// Copies take their own reference to everything they hold; a copy starts unreferenced and an
// assignment keeps the target's count.
TEST(lmoBranchNode, CopiesReferenceWhatTheyHold) {
    auto* child = new TestNode();
    // The null log is fine here because this node is only held and copied, never drawn.
    auto* data = new LoggingData("d", nullptr);
    auto* property = new lmoNodeProperty(1, 2, 3, 4);
    auto* transform = new lmoNodeTransform();
    child->AddRef();
    data->AddRef();
    property->AddRef();
    transform->AddRef();
    {
        auto* branch = new lmoBranchNode();
        branch->AddRef();
        branch->AddChild(child);
        branch->SetProperty(property);
        branch->SetTransform(transform);
        branch->SetUserData(42);
        branch->SetUserType(3);

        auto* copy = new lmoBranchNode(*branch);
        EXPECT_EQ(copy->AddRef(), 1); // started at 0
        EXPECT_EQ(copy->GetChild(0), child);
        EXPECT_EQ(copy->GetUserData(), 42u);
        EXPECT_EQ(copy->GetUserType(), 3);
        // The pick name is the one value here that must differ, so that a copy can be told apart
        // from its source.
        EXPECT_NE(copy->GetPickName(), branch->GetPickName());
        EXPECT_EQ(RefCount(child), 3);
        EXPECT_EQ(RefCount(property), 3);
        EXPECT_EQ(RefCount(transform), 3);

        lmoBranchNode target;
        target.AddRef();
        // Two references make the target's count differ from the source's 1, so a count copied by
        // the assignment would show.
        target.AddRef();
        // Only the target owns this node. The assignment must replace it, leaving one child rather
        // than two.
        target.PushChild(new TestNode());
        target = *branch;
        EXPECT_EQ(RefCount(&target), 2);
        EXPECT_EQ(target.GetNumChildren(), 1);
        EXPECT_EQ(RefCount(child), 4);
        // Self-assignment must neither lose nor double the reference: test, branch, copy and
        // target still make 4.
        target = target;
        EXPECT_EQ(RefCount(child), 4);
        target.RemoveAllChildren();

        lmoSingleDataLeafNode leaf;
        leaf.SetData(data);
        lmoSingleDataLeafNode leafCopy(leaf);
        EXPECT_EQ(leafCopy.GetData(), data);
        EXPECT_EQ(RefCount(data), 3);
        lmoLeafNode list;
        list.AddData(data);
        lmoLeafNode listCopy;
        listCopy = list;
        // One each for the test, leaf, leafCopy, list and listCopy.
        EXPECT_EQ(RefCount(data), 5);

        // These two were made with new, so their last Release destroys them and returns what they
        // hold. The stack nodes do the same at the end of the block, which leaves only the test's
        // references.
        copy->Release();
        branch->Release();
    }
    EXPECT_EQ(RefCount(child), 1);
    EXPECT_EQ(RefCount(data), 1);
    EXPECT_EQ(RefCount(property), 1);
    EXPECT_EQ(RefCount(transform), 1);
    child->Release();
    data->Release();
    property->Release();
    transform->Release();
}

TEST(lmoNodeProperty, AttributesStartAllSet) {
    lmoNodeProperty property;
    unsigned char rgba[4];
    property.GetColor(rgba);
    EXPECT_EQ(rgba[0], 128);
    for (int bit = LUMO_PROPERTY_ATTRIBUTE_FIRST; bit <= LUMO_PROPERTY_ATTRIBUTE_LAST; ++bit)
        EXPECT_TRUE(property.GetAttribute(static_cast<EnumLumoPropertyAttributes>(bit)));
    const auto two = static_cast<EnumLumoPropertyAttributes>(2);
    property.ToggleAttribute(two);
    EXPECT_FALSE(property.GetAttribute(two));
    // Setting assigns the bit rather than flipping it, so clearing a cleared bit leaves it
    // cleared.
    property.SetAttribute(two, false);
    EXPECT_FALSE(property.GetAttribute(two));
    property.SetAttribute(two, true);
    EXPECT_TRUE(property.GetAttribute(two));
    // This value lies outside the range checked above and reads as not set.
    EXPECT_FALSE(property.GetAttribute(static_cast<EnumLumoPropertyAttributes>(8)));
}
