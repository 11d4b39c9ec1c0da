/*
 * Tests features from attribute access to update, removal and storage, on a small catalog of a
 * base type and two subtypes. Most of the work goes through Chain, a document whose "check"
 * feature takes "source" as its input. The build and life cycle extensions are bound to the base
 * type and so serve both subtypes. Builds write to a log shared by all tests, which therefore has
 * to be cleared before an update whose build order is compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cadDictionary.h"
#include "cadDocument.h"
#include "cadSpecContainer.h"

namespace {

const char* const kCatalog = "TestFeatCatalog.CATfct";
const char* const kClient = "TESTER";

std::vector<std::string>& BuildLog() {
    static std::vector<std::string> log;
    return log;
}

// Builds record their feature's name; a feature whose "Fail" flag is set fails with a diagnostic.
class TestBuild : public cadIBuild {
    CAD_DECLARE_CLASS()
public:
    // The name is logged before the flag is looked at, so a failing build appears in the log too.
    HRESULT Build() override {
        cadSpecObject_var self(this);
        BuildLog().push_back(self->GetName());
        cadSpecValue fail;
        // A Boolean attribute is held as unsigned char, and std::get throws for another
        // alternative. The value is read only after GetValue has succeeded.
        if (cadSucceeded(self->GetValue("Fail", 0, fail)) && std::get<unsigned char>(fail)) {
            // The message goes onto the feature and the failure into the return code; the update
            // needs both to report what went wrong.
            self->SetUpdateError("One of the inputs is wrong.");
            return E_FAIL;
        }
        return S_OK;
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIBuild)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
// Bound to the super type, so TestSource and TestCheck features find this build without bindings
// of their own.
CAD_IMPLEMENT_CLASS(TestBuild, cadClassKind::DataExtension, nullptr, "TestBase")

// Keeps features named "keep" unless the platform removes them (flag set).
class TestLifeCycle : public cadILifeCycleObject {
    CAD_DECLARE_CLASS()
public:
    // A plain removal (flag 0) of a feature named "keep" returns without doing anything; the other
    // cases go on to the standard removal.
    void remove(int flag) override {
        cadSpecObject_var self(this);
        if (flag == 0 && self->GetName() == "keep") return;
        self->StandardRemove(flag);
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadILifeCycleObject)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }
};
CAD_IMPLEMENT_CLASS(TestLifeCycle, cadClassKind::DataExtension, nullptr, "TestBase")

const cadFeatureCatalog& Catalog() {
    // The static initialiser defines the types and binds the extensions once, on first use,
    // however many tests ask for the catalog.
    static const cadFeatureCatalog& c = []() -> const cadFeatureCatalog& {
        cadFeatureCatalog& cat = cadFeatureCatalog::Define(kCatalog, kClient);
        cat.AddType({"Base", "TestBase", "", {{"Fail", cadSpecAttrKind::Boolean}}});
        // A trailing true makes the attribute a list, as for "Faces" here and "Counts" below.
        cat.AddType({"Source",
                     "TestSource",
                     "TestBase",
                     {{"Accuracy", cadSpecAttrKind::Double}, {"Faces", cadSpecAttrKind::Spec, true}}});
        cat.AddType({"Check",
                     "TestCheck",
                     "TestBase",
                     {{"Input", cadSpecAttrKind::Spec},
                      {"Method", cadSpecAttrKind::String},
                      {"Counts", cadSpecAttrKind::Integer, true}}});
        cadDictionary::Get().Bind(TestBuild::MetaObject(), cadIBuild::MetaObject(),
                                  []() -> cadBaseUnknown* { return new TestBuild; });
        cadDictionary::Get().Bind(TestLifeCycle::MetaObject(), cadILifeCycleObject::MetaObject(),
                                  []() -> cadBaseUnknown* { return new TestLifeCycle; });
        return cat;
    }();
    return c;
}

// Members are initialised in declaration order and each uses those before it, so the order must
// stay: document, container, features. Only the document is held by a counted reference; the other
// pointers are plain ones into it.
struct Chain {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont = doc->CreateApplicativeContainer("TestCont", "CATFeatCont", "TestCont");
    cadSpecObject* source = cont->Instantiate(Catalog(), "TestSource", "source");
    cadSpecObject* check = cont->Instantiate(Catalog(), "TestCheck", "check");
    // This link is what makes "check" depend on "source"; the update and dirtying tests rest on
    // it.
    Chain() { check->SetValue("Input", 0, source->GetLink()); }
};

TEST(cadFeature, AttributesByKeyKeepTheirKindAndListIndexRules) {
    Chain c;
    // 7 is a marker: the failed read below must leave the caller's value untouched.
    cadSpecValue v = 7;
    EXPECT_FALSE(cadSucceeded(c.check->SetValue("Method", 0, 3)));  // wrong kind
    EXPECT_FALSE(cadSucceeded(c.check->SetValue("Missing", 0, 3))); // no such key
    EXPECT_FALSE(cadSucceeded(c.check->GetValue("Counts", 1, v)));  // empty list
    EXPECT_EQ(std::get<int>(v), 7);
    // Index 0 appends and list positions count from 1. The list goes from {10} to {10, 20} to {11,
    // 20}; position 4 is then refused and the size stays 2.
    ASSERT_TRUE(cadSucceeded(c.check->SetValue("Counts", 0, 10))); // appends
    ASSERT_TRUE(cadSucceeded(c.check->SetValue("Counts", 0, 20)));
    ASSERT_TRUE(cadSucceeded(c.check->SetValue("Counts", 1, 11)));  // replaces
    EXPECT_FALSE(cadSucceeded(c.check->SetValue("Counts", 4, 40))); // past the end
    int size = 0;
    ASSERT_TRUE(cadSucceeded(c.check->GetListSize("Counts", size)));
    EXPECT_EQ(size, 2);
    ASSERT_TRUE(cadSucceeded(c.check->GetValue("Counts", 1, v)));
    EXPECT_EQ(std::get<int>(v), 11);
    // "Method" is a single value, so asking for its list size fails.
    EXPECT_FALSE(cadSucceeded(c.check->GetListSize("Method", size)));
    cadSpecAttrKind kind{};
    ASSERT_TRUE(cadSucceeded(c.check->GetAttrKind("Counts", kind)));
    // Comparing the number rather than the enumerator pins the numeric value of the list kind.
    EXPECT_EQ(static_cast<int>(kind), 25);
    // Attributes of the super type come with every subtype.
    EXPECT_TRUE(cadSucceeded(c.check->GetAttrKind("Fail", kind)));
    // Members are listed by the client that defined their catalog: both features belong to this
    // client, none to the other.
    EXPECT_EQ(c.cont->ListMembers(kClient).size(), 2u);
    EXPECT_TRUE(c.cont->ListMembers("OTHER").empty());
}

TEST(cadFeature, AWriteUpstreamDirtiesDownstreamAndOneUpdateBuildsInputsFirst) {
    Chain c;
    BuildLog().clear();
    // Updating only the downstream feature must build its input first, found through the link.
    ASSERT_TRUE(cadSucceeded(c.check->Update()));
    EXPECT_EQ(BuildLog(), (std::vector<std::string>{"source", "check"}));
    EXPECT_TRUE(c.check->IsUpToDate());

    std::vector<cadSpecEvent> events;
    // The listener is added after the first update, so the list starts with the write below.
    c.check->AddListener([&](cadSpecEvent e, cadSpecObject*) { events.push_back(e); });
    c.source->SetValue("Accuracy", 0, 0.5);
    EXPECT_FALSE(c.source->IsUpToDate());
    EXPECT_FALSE(c.check->IsUpToDate());
    // One write to "source" must reach "check" as a single Modify event. This is compared before
    // the next update, which could add further events.
    EXPECT_EQ(events, std::vector{cadSpecEvent::Modify});
    BuildLog().clear();
    ASSERT_TRUE(cadSucceeded(c.check->Update()));
    EXPECT_EQ(BuildLog(), (std::vector<std::string>{"source", "check"}));
    BuildLog().clear();
    ASSERT_TRUE(cadSucceeded(c.check->Update())); // nothing left to build
    EXPECT_TRUE(BuildLog().empty());
}

TEST(cadFeature, AFailedBuildRecordsItsErrorAndStaysOutOfDate) {
    Chain c;
    // The flag is set upstream while the update is asked for downstream: the failure has to travel
    // back, leaving both features out of date.
    c.source->SetValue("Fail", 0, static_cast<unsigned char>(1));
    EXPECT_FALSE(cadSucceeded(c.check->Update()));
    EXPECT_EQ(c.source->GetUpdateError(), "One of the inputs is wrong.");
    EXPECT_FALSE(c.source->IsUpToDate());
    EXPECT_FALSE(c.check->IsUpToDate());
    // With the flag cleared, the same update succeeds and no old message may remain on either
    // feature.
    c.source->SetValue("Fail", 0, static_cast<unsigned char>(0));
    EXPECT_TRUE(cadSucceeded(c.check->Update()));
    EXPECT_TRUE(c.source->GetUpdateError().empty());
    EXPECT_TRUE(c.check->GetUpdateError().empty());
}

TEST(cadFeature, TheLifeCycleMayRefuseARemovalAndLinksToARemovedFeatureReadNull) {
    Chain c;
    // This name makes TestLifeCycle refuse the removal with flag 0, so the feature can still be
    // found by its id.
    c.source->SetName("keep");
    c.source->Remove(0);
    EXPECT_EQ(c.cont->Find(c.source->GetId()), c.source);
    cadSpecValue v;
    ASSERT_TRUE(cadSucceeded(c.check->GetValue("Input", 0, v)));
    // The link is copied out before the removal, because the source pointer must not be used
    // afterwards. The id in the link still allows both lookups, which now give null.
    const cadSpecLink link = std::get<cadSpecLink>(v);
    c.source->Remove(1);
    EXPECT_EQ(c.cont->Find(link.id), nullptr);
    EXPECT_EQ(c.check->Resolve(link), nullptr);
}

std::string Temp(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

TEST(cadFeature, ContainersAndFeaturesComeBackFromTheSavedDocument) {
    Chain c;
    c.source->SetValue("Accuracy", 0, 0.1);
    cadSpecObject* face = c.cont->Instantiate(Catalog(), "TestBase", "face");
    c.source->SetValue("Faces", 0, face->GetLink());
    // These characters have a meaning in XML, so the text survives only if saving escapes them and
    // loading restores them.
    c.check->SetValue("Method", 0, std::string("Ray <&\"> Method"));
    c.check->SetValue("Counts", 0, -3);
    // Only "source" is updated before saving, so the file holds one feature that is up to date and
    // one that is not, and both states can be checked after loading.
    ASSERT_TRUE(cadSucceeded(c.source->Update()));
    const std::string path = Temp("cadFeatureTest.CATPart");
    ASSERT_EQ(c.doc->Save(path), 1);

    // Loading into a second document makes sure that what is read comes from the file and not from
    // objects still in memory.
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    ASSERT_EQ(doc->Load(path), 1);
    cadSpecContainer* cont = doc->FindApplicativeContainer("TestCont");
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(cont->GetType(), "CATFeatCont");
    ASSERT_EQ(cont->ListMembers(kClient).size(), 3u);
    // Members come back in creation order: source, check, face.
    cadSpecObject* source = cont->ListMembers(kClient)[0];
    cadSpecObject* check = cont->ListMembers(kClient)[1];
    EXPECT_EQ(source->GetType(), "TestSource");
    EXPECT_TRUE(source->IsUpToDate());
    EXPECT_FALSE(check->IsUpToDate());
    cadSpecValue v;
    ASSERT_TRUE(cadSucceeded(source->GetValue("Accuracy", 0, v)));
    // The comparison is exact, so the file must carry enough digits to give back the same double.
    EXPECT_EQ(std::get<double>(v), 0.1);
    // The face was appended with index 0 and is therefore read at position 1. Its link must
    // resolve to the feature in the new document.
    ASSERT_TRUE(cadSucceeded(source->GetValue("Faces", 1, v)));
    EXPECT_EQ(source->Resolve(std::get<cadSpecLink>(v)), cont->ListMembers(kClient)[2]);
    ASSERT_TRUE(cadSucceeded(check->GetValue("Input", 0, v)));
    EXPECT_EQ(check->Resolve(std::get<cadSpecLink>(v)), source);
    ASSERT_TRUE(cadSucceeded(check->GetValue("Method", 0, v)));
    EXPECT_EQ(std::get<std::string>(v), "Ray <&\"> Method");
    // Extensions of the type answer for the restored feature.
    EXPECT_TRUE(cadPtr<cadIBuild>(check));
    // New features do not reuse the numbers of restored ones.
    cadSpecObject* added = cont->Instantiate(Catalog(), "TestCheck", "added");
    // A reused number would let a stored link resolve to the wrong feature, so numbering has to
    // continue above the loaded ids.
    EXPECT_GT(added->GetId(), check->GetId());
    std::filesystem::remove(path);
}

TEST(cadFeature, ACorruptContainerLeavesTheOpenDocumentAsItWas) {
    Chain c;
    const std::string path = Temp("cadFeatureCorrupt.CATPart");
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. The markup is well formed; the decimal comma in "1,5" is what makes the number
    // unreadable.
    std::ofstream(path)
        << "<PartDocument version=\"1\"><Container identifier=\"X\" type=\"CATFeatCont\" appId=\"X\">"
           "<Spec id=\"1\" type=\"TestSource\"><Attr key=\"Accuracy\" kind=\"double\">"
           "<V double=\"1,5\"/></Attr></Spec></Container></PartDocument>";
    // The error sits deep inside the container, after its header and feature have been read. Load
    // must still leave nothing of "X" behind and keep the old container, down to the same pointer.
    EXPECT_EQ(c.doc->Load(path), 0);
    EXPECT_EQ(c.doc->FindApplicativeContainer("TestCont"), c.cont);
    EXPECT_EQ(c.doc->FindApplicativeContainer("X"), nullptr);
    std::filesystem::remove(path);
}

} // namespace
