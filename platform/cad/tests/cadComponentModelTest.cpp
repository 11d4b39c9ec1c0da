/*
 * Exercises the component model with one component, TestPad, that implements no test interface
 * itself. The static initialiser s_bound links TestPad to the super type TestFeature and binds a
 * counter extension to that super type, so a query on a pad has to climb one level to succeed. The
 * tests then check the identity and state of the extension, failed queries, lifetime through
 * interface pointers, and lookup of the interfaces themselves.
 */
#include <gtest/gtest.h>

#include "cadBaseUnknown.h"
#include "cadDictionary.h"
#include "cadPtr.h"

namespace {

constexpr cadIID kIIDGreeter = cadMakeGUID("0B34D16A-BAE8-4BA2-92AB-EF40F7218D00");
constexpr cadIID kIIDCounter = cadMakeGUID("11111111-2222-3333-4444-555566667777");

// Has no implementation bound to it, which makes it the interface that a query must fail to find.
class ITestGreeter : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(ITestGreeter)
    virtual const char* Greet() = 0;
};
class ITestCounter : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(ITestCounter)
    virtual int Next() = 0;
};
CAD_IMPLEMENT_INTERFACE(ITestGreeter, cadBaseUnknown, kIIDGreeter)
CAD_IMPLEMENT_INTERFACE(ITestCounter, cadBaseUnknown, kIIDCounter)

// A component of the late type "TestPad", whose super type "TestFeature" is what the extension extends.
class TestPad : public virtual cadBaseUnknown {
    CAD_DECLARE_CLASS()
public:
    // Counts living pads, so a test can see when the last reference has gone.
    static int s_alive;
    TestPad() { ++s_alive; }
    ~TestPad() override { --s_alive; }
};
int TestPad::s_alive = 0;
CAD_IMPLEMENT_CLASS(TestPad, cadClassKind::Component, nullptr, "TestPad")

// A data extension: it keeps its state between queries of one component.
class TestCounterExt : public ITestCounter {
    CAD_DECLARE_CLASS()
public:
    int Next() override { return ++m_n; }

protected:
    // Answers for the interface implemented here and hands other identifiers to the base.
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(ITestCounter)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    int m_n = 0;
};
CAD_IMPLEMENT_CLASS(TestCounterExt, cadClassKind::DataExtension, nullptr, "TestFeature")

const bool s_bound = [] {
    // Runs during static initialisation, before a test can query a pad. Without this super type,
    // the binding to TestFeature would not apply to TestPad.
    cadDictionary::Get().DeclareLateType("TestPad", "TestFeature");
    // The dictionary receives a factory, so an extension object can be made when a component is
    // asked for it.
    cadDictionary::Get().Bind(TestCounterExt::MetaObject(), ITestCounter::MetaObject(),
                              []() -> cadBaseUnknown* { return new TestCounterExt; });
    return true;
}();

TEST(cadComponentModel, ExtensionOfASuperTypeAnswersAndKeepsItsState) {
    ASSERT_TRUE(s_bound);
    cadRef<TestPad> pad = cadMake<TestPad>();
    cadPtr<ITestCounter> counter(pad.get());
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->Next(), 1);
    // A second query must reach the same extension object: a fresh one would start again and
    // return 1 from Next, not 2.
    cadPtr<ITestCounter> again(pad.get());
    EXPECT_EQ(again.get(), counter.get());
    EXPECT_EQ(again->Next(), 2);
    // The extension leads back to its component, and is the same implementation object.
    EXPECT_EQ(counter->GetImpl(), static_cast<cadBaseUnknown*>(pad.get()));
    cadPtr<cadBaseUnknown> root(counter.get());
    EXPECT_EQ(root->GetImpl(), static_cast<cadBaseUnknown*>(pad.get()));
}

TEST(cadComponentModel, MissingInterfaceReadsAsNull) {
    cadRef<TestPad> pad = cadMake<TestPad>();
    cadPtr<ITestGreeter> greeter(pad.get());
    EXPECT_FALSE(greeter);
    // Starts non-null, so the check below proves that the failed query itself cleared the pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_LT(pad->QueryInterface(ITestGreeter::ClassId(), &out), 0);
    EXPECT_EQ(out, nullptr);
    // A type without a super type finds nothing bound to another type.
    EXPECT_EQ(cadDictionary::Get().Lookup("TestFeatureless", ITestCounter::ClassId()), nullptr);
}

TEST(cadComponentModel, InterfacePointersKeepTheComponentAlive) {
    // The count is compared with its value at the start, so the test does not depend on other pads
    // being gone.
    const int before = TestPad::s_alive;
    cadPtr<ITestCounter> counter;
    {
        cadRef<TestPad> pad = cadMake<TestPad>();
        counter = pad.get();
        EXPECT_EQ(TestPad::s_alive, before + 1);
    }
    // The cadRef has left its scope, so the interface pointer alone now keeps the pad alive until
    // Reset.
    EXPECT_EQ(TestPad::s_alive, before + 1);
    EXPECT_EQ(counter->Next(), 1);
    counter.Reset();
    EXPECT_EQ(TestPad::s_alive, before);
}

TEST(cadComponentModel, InterfacesAreFoundByIdentifierNameAndText) {
    EXPECT_EQ(cadDictionary::Get().FindInterface(kIIDGreeter), ITestGreeter::MetaObject());
    EXPECT_EQ(cadDictionary::Get().FindInterfaceByName("ITestCounter"), ITestCounter::MetaObject());
    EXPECT_STREQ(ITestGreeter::ClassName(), "ITestGreeter");
    EXPECT_EQ(ITestGreeter::MetaObject()->GetKind(), cadClassKind::Interface);
    EXPECT_EQ(ITestGreeter::MetaObject()->GetParent(), cadBaseUnknown::MetaObject());
    EXPECT_EQ(kIIDGreeter.ToString(), "0B34D16A-BAE8-4BA2-92AB-EF40F7218D00");
    // The first three groups are stored as numbers (little-endian in memory), the rest as bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&kIIDGreeter);
    // The first group 0B34D16A lies in memory as 6A D1 34 0B. The first three groups take 4 + 2 +
    // 2 bytes, so byte 8 opens the fourth group, 92AB.
    EXPECT_EQ(bytes[0], 0x6A);
    EXPECT_EQ(bytes[3], 0x0B);
    EXPECT_EQ(bytes[8], 0x92);
    EXPECT_EQ(TestCounterExt::MetaObject()->GetLateType(), "TestFeature");
    EXPECT_EQ(TestCounterExt::MetaObject()->GetFramework(), "External");
}

} // namespace
