/*
 * Dumps the feature tree as text and compares it with the expected lines, icons and masks. Both
 * tests get the container and its root through the plugin's interfaces, add features made from the
 * catalogue and then change their update state. One test saves the document and loads it into a
 * second one to see that the tree and the single root survive; the other follows the mask with
 * ENV_PEX_CATIA set. That variable belongs to the whole process, so each test puts it in the state
 * it needs before its features are dumped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRRoot.h"
#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadDocument.h"
#include "cadFeatureTree.h"

namespace {

namespace C = HVNTVRCatalog;

cadSpecContainer* MakeContainer(cadDocument* doc) {
    cadBaseUnknown* out = nullptr;
    HVNITVRDocument_var(doc)->GetContainer(out, 1);
    if (out) out->Release(); // the document keeps it
    // Looked up by name to get it as a cadSpecContainer; null when it does not exist, which the
    // tests assert against.
    return doc->FindApplicativeContainer("HVNTVRContainer");
}

HVNITVRRoot_var RootOf(cadSpecContainer* container) {
    cadBaseUnknown* out = nullptr;
    HVNITVRContainer_var(container)->GetRoot(out);
    // Takes its own reference before out gives up the one GetRoot added for the caller.
    HVNITVRRoot_var root(out);
    if (out) out->Release();
    return root;
}

TEST(HVNTVRFeatureTree, TheRootShowsOnlyWithChildrenAndTheTreeComesBackFromTheFile) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont = MakeContainer(doc.get());
    ASSERT_NE(cont, nullptr);
    HVNITVRRoot_var root = RootOf(cont);
    EXPECT_EQ(cadDumpFeatureTree(doc.get()), "Part\n");

    const cadFeatureCatalog* cat = nullptr;
    ASSERT_EQ(cadAccessCatalog(C::kFileName, C::kClient, cont, cat), S_OK);
    // Instantiate adds no reference for the test, so these pointers are not released.
    cadSpecObject* a = cont->Instantiate(*cat, C::kTavrinType, "Tavrin.1");
    cadSpecObject* b = cont->Instantiate(*cat, C::kTavrinType, "Tavrin.2");
    cadSpecObject* band = cont->Instantiate(*cat, C::kColorBandType, "");
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(band); // no analysis feature: not in the tree
    // As if both had been built; then a write puts the second out of date.
    a->SetUpToDate(true);
    b->SetUpToDate(true);
    HVNTVRTavrinUtils::SetDouble(b, C::kSagValue, 0.25);
    // A root with a child out of date is out of date with it; without ENV_PEX_CATIA no mask is drawn.
    unsetenv("ENV_PEX_CATIA");
    const std::string tree =
        "Part\n  Tavrin [I_HVNTVRTavrinRoot] (to update)\n    Tavrin.1 [I_HVNTVRTavrin]\n"
        "    Tavrin.2 [I_HVNTVRTavrin] (to update)\n";
    EXPECT_EQ(cadDumpFeatureTree(doc.get()), tree);

    const std::string path =
        (std::filesystem::temp_directory_path() / "HVNTVRFeatureTreeTest.CATPart").string();
    ASSERT_EQ(doc->Save(path), 1);
    cadRef<cadDocument> reopened = cadMake<cadDocument>();
    ASSERT_EQ(reopened->Load(path), 1);
    // The same text is expected again, so the names, the nesting and the out-of-date state of
    // Tavrin.2 must all have been stored.
    EXPECT_EQ(cadDumpFeatureTree(reopened.get()), tree);
    cadSpecContainer* again = reopened->FindApplicativeContainer("HVNTVRContainer");
    ASSERT_NE(again, nullptr);
    // A load that made a new root instead of finding the stored one would give 2 here.
    size_t roots = 0;
    for (cadSpecObject* f : again->ListMembers(C::kClient))
        roots += f->GetType() == C::kRootType;
    EXPECT_EQ(roots, 1u);
    std::filesystem::remove(path);
}

TEST(HVNTVRFeatureTree, TheMaskShowsOnTheFeatureAndTheRootUntilTheFeatureIsUpToDate) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont = MakeContainer(doc.get());
    ASSERT_NE(cont, nullptr);
    HVNITVRRoot_var root = RootOf(cont);
    setenv("ENV_PEX_CATIA", "/opt/tavrin", 1);
    // A root without children never shows the mask (nor does it show in the tree).
    EXPECT_EQ(cadDumpFeatureTree(doc.get()), "Part\n");

    const cadFeatureCatalog* cat = nullptr;
    ASSERT_EQ(cadAccessCatalog(C::kFileName, C::kClient, cont, cat), S_OK);
    cadSpecObject* a = cont->Instantiate(*cat, C::kTavrinType, "Tavrin.1");
    root->AddChild(a);
    const std::string mask =
        " mask /opt/tavrin/B28/intel_a/resources/graphic/icons/normal/I_HVNTVRMaskToUpdate.bmp";
    // Both lines carry the mask since a new feature starts out of date, and the root shows it for
    // any such child.
    EXPECT_EQ(cadDumpFeatureTree(doc.get()), "Part\n  Tavrin [I_HVNTVRTavrinRoot]" + mask +
                                                 " (to update)\n    Tavrin.1 [I_HVNTVRTavrin]" + mask +
                                                 " (to update)\n");
    a->SetUpToDate(true);
    cadSpecObject_var(root.get())->SetUpToDate(true);
    EXPECT_EQ(cadDumpFeatureTree(doc.get()),
              "Part\n  Tavrin [I_HVNTVRTavrinRoot]\n    Tavrin.1 [I_HVNTVRTavrin]\n");
    // Keeps the setting from later tests in the same process.
    unsetenv("ENV_PEX_CATIA");
}

} // namespace
