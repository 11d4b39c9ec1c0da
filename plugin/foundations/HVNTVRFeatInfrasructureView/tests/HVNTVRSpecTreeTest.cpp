/*
 * Dumps the specification tree as text, without icons or masks, before features are added, after
 * one has gone out of date, and again after saving and loading. A small extension class defined
 * here gives features of type HVNTVRTavrin the interface by which the root's children are picked
 * for the tree. The test then checks that the tree comes back unchanged and that the loaded
 * container holds a single root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRRoot.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadBind.h"
#include "cadDocument.h"
#include "cadSpecTree.h"

namespace {

namespace C = HVNTVRCatalog;

// Stands in for the analysis feature's own interface, which its library binds.
class TestFeatTavrin : public HVNITVRFeatTavrin {
    CAD_DECLARE_CLASS()
protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(HVNITVRFeatTavrin)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
// Bound to the type of the two Tavrin features and not to the band's, which is why the band stays
// out of the tree.
CAD_IMPLEMENT_CLASS(TestFeatTavrin, cadClassKind::DataExtension, nullptr, "HVNTVRTavrin")
const bool s_bound = cadBindExtension<TestFeatTavrin, HVNITVRFeatTavrin>();

cadSpecContainer* MakeContainer(cadDocument* doc) {
    cadBaseUnknown* out = nullptr;
    HVNITVRDocument_var(doc)->GetContainer(out, 1);
    if (out) out->Release(); // the document keeps it
    return doc->FindApplicativeContainer("HVNTVRContainer");
}

HVNITVRRoot_var RootOf(cadSpecContainer* container) {
    cadBaseUnknown* out = nullptr;
    HVNITVRContainer_var(container)->GetRoot(out);
    // Counts its own reference before the one from GetRoot is released.
    HVNITVRRoot_var root(out);
    if (out) out->Release();
    return root;
}

TEST(HVNTVRSpecTree, TheRootShowsOnlyWithChildrenAndTheTreeComesBackFromTheFile) {
    ASSERT_TRUE(s_bound);
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont = MakeContainer(doc.get());
    ASSERT_NE(cont, nullptr);
    HVNITVRRoot_var root = RootOf(cont);
    // The root exists already, but it has no children yet and so gives no line.
    EXPECT_EQ(cadDumpSpecTree(doc.get()), "Part\n");

    const cadFeatureCatalog* cat = nullptr;
    ASSERT_EQ(cadAccessCatalog(C::kFileName, C::kClient, cont, cat), S_OK);
    cadSpecObject* a = cont->Instantiate(*cat, C::kTavrinType, "Tavrin.1");
    cadSpecObject* b = cont->Instantiate(*cat, C::kTavrinType, "Tavrin.2");
    cadSpecObject* band = cont->Instantiate(*cat, C::kColorBandType, "");
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(band); // no analysis feature: not in the tree
    // All three are brought up to date first, so that the write to Tavrin.2 is the one cause of
    // both "to update" marks below.
    cadSpecObject_var(root.get())->Update();
    a->Update();
    b->Update();
    HVNTVRTavrinUtils::SetDouble(b, C::kSagValue, 0.25);
    // A root with a child out of date is out of date with it.
    const std::string tree = "Part\n  Tavrin (to update)\n    Tavrin.1\n    Tavrin.2 (to update)\n";
    EXPECT_EQ(cadDumpSpecTree(doc.get()), tree);

    const std::string path = (std::filesystem::temp_directory_path() / "HVNTVRSpecTreeTest.CATPart").string();
    ASSERT_EQ(doc->Save(path), 1);
    cadRef<cadDocument> reopened = cadMake<cadDocument>();
    ASSERT_EQ(reopened->Load(path), 1);
    EXPECT_EQ(cadDumpSpecTree(reopened.get()), tree);
    cadSpecContainer* again = reopened->FindApplicativeContainer("HVNTVRContainer");
    ASSERT_NE(again, nullptr);
    // GetRoot looks for a stored root before making one; a second root after the load would show
    // here as 2.
    size_t roots = 0;
    for (cadSpecObject* f : again->ListMembers(C::kClient))
        roots += f->GetType() == C::kRootType;
    EXPECT_EQ(roots, 1u);
    std::filesystem::remove(path);
}

} // namespace
