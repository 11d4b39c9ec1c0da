/*
 * Checks the document's container, its root and the features under it through their interfaces.
 * Each test makes its own document, gets the container and root through the helpers, and adds
 * analysis features from the catalog where it needs them. Listeners record events so that their
 * order can be compared. The session and the message catalog are shared between tests, so whatever
 * a test registers there can outlast it. The build extension near the end is bound at program
 * start and therefore applies to all the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNITVRRoot.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadBind.h"
#include "cadDocument.h"
#include "cadMsgCatalog.h"
#include "cadSession.h"
#include "cadFeatureTree.h"

namespace {

namespace C = HVNTVRCatalog;

// Turns the raw counted pointer of GetContainer into a smart one and gives the raw reference back.
// The result is null when there is no container, and rc, if given, receives the method's own
// result.
cadPtr<cadSpecContainer> ContainerOf(cadDocument* doc, unsigned char create, HRESULT* rc = nullptr) {
    HVNITVRDocument_var d(doc);
    cadBaseUnknown* out = nullptr;
    HRESULT r = d->GetContainer(out, create);
    if (rc) *rc = r;
    cadPtr<cadSpecContainer> container(out);
    if (out) out->Release();
    return container;
}

// Expects GetRoot to succeed. As this call makes a missing root, merely asking for the root can
// change the container.
HVNITVRRoot_var RootOf(cadSpecContainer* container) {
    cadBaseUnknown* out = nullptr;
    EXPECT_EQ(HVNITVRContainer_var(container)->GetRoot(out), S_OK);
    HVNITVRRoot_var root(out);
    if (out) out->Release();
    return root;
}

// The pointer returned is borrowed: the container holds the feature, so the pointer must not be
// used after the feature is removed.
cadSpecObject* NewAnalysis(cadSpecContainer* container, const char* name) {
    const cadFeatureCatalog* cat = nullptr;
    EXPECT_EQ(cadAccessCatalog(C::kFileName, C::kClient, container, cat), S_OK);
    return container->Instantiate(*cat, C::kTavrinType, name);
}

// Each comparison adds 0 or 1, so the sum is the number of root features among the members of this
// client.
size_t RootCount(cadSpecContainer* container) {
    size_t n = 0;
    for (cadSpecObject* f : container->ListMembers(C::kClient))
        n += f->GetType() == C::kRootType;
    return n;
}

// Looks the container up without create, then with it, then both ways again, and expects the same
// object and a single root throughout.
TEST(HVNTVRContainer, IsMadeOnlyWhenAskedAndHoldsOneRoot) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    HRESULT rc = S_OK;
    EXPECT_FALSE(ContainerOf(doc.get(), 0, &rc));
    EXPECT_FALSE(cadSucceeded(rc));
    cadPtr<cadSpecContainer> made = ContainerOf(doc.get(), 1, &rc);
    ASSERT_TRUE(made);
    EXPECT_EQ(rc, S_OK);
    EXPECT_EQ(made->GetIdentifier(), "HVNTVRContainer");
    EXPECT_EQ(made->GetType(), "CATFeatCont");
    EXPECT_EQ(ContainerOf(doc.get(), 1).get(), made.get());
    EXPECT_EQ(ContainerOf(doc.get(), 0).get(), made.get());
    EXPECT_EQ(RootCount(made.get()), 1u);
    // Two separate look-ups must give the same object; the count after them shows that neither
    // made a second root.
    EXPECT_EQ(RootOf(made.get()).get(), RootOf(made.get()).get());
    EXPECT_EQ(RootCount(made.get()), 1u);
    EXPECT_EQ(doc->GetProviders(cadINavigateProvider::ClassId()).size(), 1u);
}

TEST(HVNTVRContainer, AContainerWithoutARootGetsOneAtTheFirstLookUp) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    // Made directly on the document, so the step in GetContainer that asks for the root is passed
    // by and the container starts without one.
    cadSpecContainer* bare =
        doc->CreateApplicativeContainer("HVNTVRContainer", "CATFeatCont", "HVNTVRContainer");
    EXPECT_EQ(RootCount(bare), 0u);
    HVNITVRRoot_var root = RootOf(bare);
    EXPECT_TRUE(root);
    EXPECT_EQ(RootCount(bare), 1u);
}

TEST(HVNTVRRoot, ChildrenAreKeptInOrderAndAnnouncedToTheRoot) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadPtr<cadSpecContainer> cont = ContainerOf(doc.get(), 1);
    HVNITVRRoot_var root = RootOf(cont.get());
    cadSpecObject_var rootSpec(root.get());
    std::vector<std::pair<cadSpecEvent, cadSpecObject*>> events;
    // Attached after the root exists, so that the record holds only what the additions below
    // cause.
    rootSpec->AddListener([&](cadSpecEvent e, cadSpecObject* s) { events.emplace_back(e, s); });
    cadSpecObject* a = NewAnalysis(cont.get(), "a");
    cadSpecObject* b = NewAnalysis(cont.get(), "b");
    ASSERT_EQ(root->AddChild(a), S_OK);
    ASSERT_EQ(root->AddChild(b), S_OK);
    ASSERT_EQ(root->AddChild(nullptr), S_OK);
    cadSpecObject* r = rootSpec.get();
    // AddChild itself dispatches only Redraw and Create, so the Modify before them comes from
    // writing the list. Two children give three events each, six in all, and the null child gives
    // none.
    std::vector<std::pair<cadSpecEvent, cadSpecObject*>> expected = {
        {cadSpecEvent::Modify, r}, {cadSpecEvent::Redraw, r}, {cadSpecEvent::Create, a},
        {cadSpecEvent::Modify, r}, {cadSpecEvent::Redraw, r}, {cadSpecEvent::Create, b}};
    EXPECT_EQ(events, expected);
    // A child's own events reach the root it is connected to.
    events.clear();
    // Changes a value on the child only; the root's listener hears of it through the connection
    // AddChild made. The search allows for other events around it.
    HVNTVRTavrinUtils::SetDouble(a, C::kSagValue, 0.5);
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(cadSpecEvent::Modify, a)), events.end());

    std::unique_ptr<cadObjectList> list;
    ASSERT_EQ(root->ListChildren(cadIAlias::ClassId(), list), S_OK);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    // The second element is the child added second, so the list keeps the order of adding.
    EXPECT_EQ(cadSpecObject_var((*list)[1].get()).get(), b);
    ASSERT_EQ(root->ListChildren(cadIInit::ClassId(), list), S_OK); // features are no containers
    EXPECT_TRUE(list->empty());
    ASSERT_EQ(root->RemoveChild(a), S_OK);
    // Two were added and one removed, which leaves one.
    EXPECT_EQ(cadPtr<cadIDescendants>(root.get())->GetNumberOfChildren(), 1);
    EXPECT_EQ(root->SetChildrenItem(nullptr, 0), E_FAIL);
}

// Remove(0) on the root must be refused with a message, whereas the same call on an ordinary
// feature and Remove(1) on the root must go through.
TEST(HVNTVRBase, TheUserCannotDeleteTheRootButOtherFeaturesGo) {
    cadSession& session = cadSession::Get();
    std::vector<std::string> shown;
    session.SetNotifier([&](const std::string&, const std::string& text) { shown.push_back(text); });
    // The notifier collects the text shown, and the main window is switched on for the messages.
    session.SetMainWindow(true);
    cadMsgCatalog::Register("HVNTVRBaseCCPNLS", {{"ErrorMessage.HVNTVRBaseDeleteMessage", "keep it"}});
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadPtr<cadSpecContainer> cont = ContainerOf(doc.get(), 1);
    HVNITVRRoot_var root = RootOf(cont.get());
    cadSpecObject_var rootSpec(root.get());
    cadSpecObject* a = NewAnalysis(cont.get(), "a");
    root->AddChild(a);
    std::vector<cadSpecEvent> events;
    // Keeps only the events about the child, so that those about the root do not disturb the
    // comparison.
    rootSpec->AddListener([&](cadSpecEvent e, cadSpecObject* s) {
        if (s == a) events.push_back(e);
    });

    rootSpec->Remove(0);
    EXPECT_EQ(shown, std::vector<std::string>{"keep it"});
    EXPECT_EQ(RootCount(cont.get()), 1u);
    // The id is read now because the pointer is no longer valid after the removal.
    const int id = a->GetId();
    a->Remove(0); // the container held its only reference
    EXPECT_EQ(events, (std::vector{cadSpecEvent::Redraw, cadSpecEvent::Delete}));
    EXPECT_EQ(cont->Find(id), nullptr);
    EXPECT_EQ(cadPtr<cadIDescendants>(root.get())->GetNumberOfChildren(), 1); // the link stays, unresolved
    std::vector<cadSpecObject_var> children;
    HVNTVRTavrinUtils::GetListOfSpecObjects(rootSpec.get(), C::kRootChildrenList, children);
    // The count above is still 1 while this list is empty, because links that no longer resolve
    // are left out when the features are fetched.
    EXPECT_TRUE(children.empty());
    // Closing removes the root without a word.
    rootSpec->Remove(1);
    EXPECT_EQ(RootCount(cont.get()), 0u);
    // Still only the message of the refused removal.
    EXPECT_EQ(shown.size(), 1u);
    // The notifier refers to the local vector and the session outlives the test, so it has to be
    // cleared before the vector goes.
    session.SetNotifier(nullptr);
}

TEST(HVNTVRBase, TheAliasIsTheName) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadPtr<cadSpecContainer> cont = ContainerOf(doc.get(), 1);
    cadSpecObject* a = NewAnalysis(cont.get(), "a");
    cadPtr<cadIAlias> alias(a);
    ASSERT_TRUE(alias);
    // Set through the alias and read back both ways, which shows that alias and feature name are
    // one value.
    alias->SetAlias("Thickness.1");
    EXPECT_EQ(a->GetName(), "Thickness.1");
    EXPECT_EQ(alias->GetAlias(), "Thickness.1");
}

} // namespace

namespace {

// Stands in for the analysis feature's build, which its own library binds.
class TestBuild : public cadIBuild {
    CAD_DECLARE_CLASS()
public:
    HRESULT Build() override { return S_OK; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIBuild)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(TestBuild, cadClassKind::DataExtension, nullptr, "HVNTVRTavrin")
const bool s_buildBound = cadBindExtension<TestBuild, cadIBuild>();

// Updates the part through the document's provider and expects the child and the root to end up to
// date.
TEST(HVNTVRContainer, TheDocumentsUpdateReachesEveryChildOfTheRoot) {
    // Stops here if the build extension was not bound, since the update relies on it.
    ASSERT_TRUE(s_buildBound);
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadPtr<cadSpecContainer> cont = ContainerOf(doc.get(), 1);
    HVNITVRRoot_var root = RootOf(cont.get());
    cadSpecObject* a = NewAnalysis(cont.get(), "a");
    root->AddChild(a);
    // A newly made feature has not been built yet; without this check the one after the update
    // would prove little.
    EXPECT_FALSE(a->IsUpToDate());
    std::vector<cadBaseUnknown*> providers = doc->GetProviders(cadIUpdateProvider::ClassId());
    ASSERT_EQ(providers.size(), 1u);
    cadPtr<cadIUpdateProvider> update(providers[0]);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->Update(doc->GetPart(), nullptr), 0);
    EXPECT_TRUE(a->IsUpToDate());
    EXPECT_TRUE(cadSpecObject_var(root.get())->IsUpToDate());
    // The container adds no parameters.
    cadPtr<cadIParmProvider> parms(doc->GetProviders(cadIParmProvider::ClassId()).at(0));
    cadObjectList list;
    EXPECT_EQ(parms->GetDirectChildren("CATICkeParm", list, doc->GetPart()), E_FAIL);
}

TEST(HVNTVRBase, FeaturesAnswerCutCopyPasteAndPublishNoParameters) {
    cadMsgCatalog::Register("HVNTVRBaseCCPNLS", {{"HVNTVRBaseCCPMessage", "not here"}});
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadPtr<cadSpecContainer> cont = ContainerOf(doc.get(), 1);
    cadSpecObject* a = NewAnalysis(cont.get(), "a");
    cadPtr<cadICCPable> ccp(a);
    ASSERT_TRUE(ccp);
    // Starts at a value other than the expected 1, so that the check shows the call wrote it.
    int anchor = 0;
    std::string text;
    EXPECT_EQ(ccp->GetAnchorPoint("", anchor, text), 0);
    EXPECT_EQ(anchor, 1);
    // Starts as a valid pointer, so that the null found afterwards must come from the call.
    cadBaseUnknown* policy = a;
    EXPECT_EQ(ccp->GetExtractionPolicy("", policy, text), 0);
    EXPECT_EQ(policy, nullptr);
    EXPECT_EQ(text, "not here");
    cadPtr<cadIParmPublisher> pub(a);
    ASSERT_TRUE(pub);
    EXPECT_TRUE(pub->AllowUserAppend());
    // The cast brings both sides to the same base pointer type for the comparison.
    EXPECT_EQ(pub->GetContainer(), static_cast<cadBaseUnknown*>(cont.get()));
    cadObjectList list;
    pub->GetAllChildren("CATICkeParm", list);
    EXPECT_TRUE(list.empty());
}

} // namespace
