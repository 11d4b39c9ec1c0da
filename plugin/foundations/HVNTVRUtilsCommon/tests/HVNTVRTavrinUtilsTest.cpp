/*
 * Checks the feature catalogue and the attribute helpers working on real features. The first test
 * compares each type's keys with a table; the others use a fixture that opens the catalogue and
 * instantiates one feature with simple attributes and one with a list. Out variables are preset to
 * recognisable values, so that both a write and the absence of one can be seen. Within a test the
 * steps build on each other, above all where list positions shift.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HVNTVRTavrinCatalog.h"
#include "HVNTVRTavrinUtils.h"
#include "cadDocument.h"

namespace {

using U = HVNTVRTavrinUtils;
namespace C = HVNTVRCatalog;

TEST(HVNTVRTavrinCatalog, TypesCarryTheirKeysInOrderAndOpenForTheirClient) {
    struct Case {
        const char* lateType;
        const char* startup;
        std::vector<std::string> keys;
    };
    // The keys are compared as whole vectors, so one that is added, dropped or moved makes the
    // test fail.
    const Case cases[] = {
        {"HVNTVRTavrinBase", "TavrinBase", {}},
        {"HVNTVRTavrinRoot", "Tavrin", {"RootChildrenList"}},
        {"HVNTVRTavrin",
         "Tavrin",
         {"PartBodies", "Faces", "Features", "GeomFileName", "Resolution", "StepValue", "SagValue",
          "SelectPartBodyFlag", "AccuracyControlFlag"}},
        {"HVNTVRThicknessChecker",
         "ThicknessChecker",
         {"Tavrin", "ColorBand", "ThickFileName", "Algorithm", "IgnoreEdgeThicknessFlag",
          "IgnoreEdgeThicknessValue"}},
        {"HVNTVRColorBand",
         "ColorBand",
         {"ContinuousFlag", "OutsideRangeFlag", "MinValue", "MaxValue", "Intervals"}},
        {"HVNTVRSection2D", "Section2D", {"Algorithm"}},
        {"HVNTVRSection3D", "Section3D", {"SectionPlane"}},
        {"HVNTVRCriticalThicknessAnalysis",
         "CriticalThicknessAnalysis",
         {"ThicknessChecker", "RangeType", "RangeValue1", "RangeValue2", "RegionList"}},
        {"HVNTVRCriticalThicknessRegion",
         "CriticalThicknessRegion",
         {"Region", "Thickness", "Area", "Status", "Color", "Comment"}},
    };
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont =
        doc->CreateApplicativeContainer("HVNTVRContainer", "CATFeatCont", "HVNTVRContainer");
    const cadFeatureCatalog* cat = nullptr;
    // The file and client names are spelled out here and taken from the constants two calls later,
    // so a changed constant is noticed. A different client name must be refused.
    ASSERT_TRUE(cadSucceeded(cadAccessCatalog("HVNTVRTavrinCatalog.CATfct", "HOLVANE", cont, cat)));
    EXPECT_FALSE(cadSucceeded(cadAccessCatalog("HVNTVRTavrinCatalog.CATfct", "OTHER", cont, cat)));
    ASSERT_TRUE(cadSucceeded(cadAccessCatalog(C::kFileName, C::kClient, cont, cat)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lateType);
        const cadFeatureType* type = cat->FindType(c.lateType);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->startup, c.startup);
        std::vector<std::string> keys;
        for (const cadSpecAttrDef& d : cat->AllAttributes(c.lateType))
            keys.push_back(d.key);
        EXPECT_EQ(keys, c.keys);
    }
    EXPECT_EQ(C::kTable.size(), 58u);
    // At counts from 1, so At(58) is the last of the 58 entries.
    EXPECT_STREQ(C::At(5), " ");
    EXPECT_STREQ(C::At(58), "Comment");
}

// The container comes from the document, so doc has to be declared before cont: members are
// initialised in the order of declaration.
struct Fixture : ::testing::Test {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    cadSpecContainer* cont =
        doc->CreateApplicativeContainer("HVNTVRContainer", "CATFeatCont", "HVNTVRContainer");
    const cadFeatureCatalog* cat = nullptr;
    cadSpecObject* tavrin = nullptr;
    cadSpecObject* root = nullptr;
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so the null pointers
        // are not used there.
        ASSERT_TRUE(cadSucceeded(cadAccessCatalog(C::kFileName, C::kClient, cont, cat)));
        tavrin = cont->Instantiate(*cat, C::kTavrinType, "");
        root = cont->Instantiate(*cat, C::kRootType, "");
    }
};

TEST_F(Fixture, SimpleAttributesReadBackWhatWasWrittenAndRefuseListIndices) {
    ASSERT_EQ(U::SetInteger(tavrin, C::kSelectPartBodyFlag, 1), S_OK);
    ASSERT_EQ(U::SetDouble(tavrin, C::kSagValue, 0.01), S_OK);
    ASSERT_EQ(U::SetString(tavrin, C::kGeomFileName, "/tmp/a 1.tv"), S_OK);
    ASSERT_EQ(U::SetBoolean(tavrin, C::kAccuracyControlFlag, 1), S_OK);
    int i = 0;
    double d = 0;
    std::string s;
    unsigned char b = 0;
    EXPECT_EQ(U::GetInteger(tavrin, C::kSelectPartBodyFlag, i), S_OK);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(U::GetDouble(tavrin, C::kSagValue, d), S_OK);
    EXPECT_EQ(d, 0.01);
    EXPECT_EQ(U::GetString(tavrin, C::kGeomFileName, s), S_OK);
    EXPECT_EQ(s, "/tmp/a 1.tv");
    EXPECT_EQ(U::GetBoolean(tavrin, C::kAccuracyControlFlag, b), S_OK);
    EXPECT_EQ(b, 1);
    // Failures leave the out argument as it was.
    i = 42;
    // The four failures take different ways out: a list index on a simple attribute, an unknown
    // key, a null feature and a value of another type. The 42 must survive them together.
    EXPECT_EQ(U::GetInteger(tavrin, C::kSelectPartBodyFlag, i, 1), E_FAIL); // not a list
    EXPECT_EQ(U::GetInteger(tavrin, "NoSuchKey", i), E_FAIL);
    EXPECT_EQ(U::GetInteger(nullptr, C::kSelectPartBodyFlag, i), E_FAIL);
    EXPECT_EQ(U::GetInteger(tavrin, C::kGeomFileName, i), E_FAIL); // a string
    EXPECT_EQ(i, 42);
    // The count keeps its 7 on failure here, whereas CheckListIndex sets it to -1.
    int count = 7;
    EXPECT_EQ(U::GetListAttrCount(tavrin, C::kSagValue, count), E_FAIL);
    EXPECT_EQ(count, 7);
}

TEST_F(Fixture, ListIndicesRunFromZeroToTheCount) {
    cadSpecObject* a = cont->Instantiate(*cat, C::kTavrinType, "a");
    cadSpecObject* b = cont->Instantiate(*cat, C::kTavrinType, "b");
    // After both appends a is element 1 and b is element 2; the indices below rely on this.
    ASSERT_EQ(U::SetSpecObject(root, C::kRootChildrenList, a), S_OK); // index 0 appends
    ASSERT_EQ(U::SetSpecObject(root, C::kRootChildrenList, b), S_OK);
    struct Case {
        int index;
        unsigned char valid;
    };
    // With two elements 0, 1 and 2 are valid. Index 3 is not, even though it would be the next
    // free place.
    for (Case c : {Case{-1, 0}, Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.index);
        // 9 is neither of the two possible answers, so the check proves that the flag was written.
        unsigned char valid = 9;
        int count = 0;
        EXPECT_EQ(U::CheckListIndex(root, C::kRootChildrenList, c.index, valid, count), S_OK);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(count, 2);
    }
    unsigned char valid = 9;
    int count = 0;
    // The root type has no such key. The count is then unknown and even index 0, normally valid,
    // is refused.
    EXPECT_EQ(U::CheckListIndex(root, C::kSagValue, 0, valid, count), E_FAIL);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(valid, 0);

    cadSpecObject* out = nullptr;
    ASSERT_EQ(U::GetSpecObject(root, C::kRootChildrenList, out, 2), S_OK);
    EXPECT_EQ(out, b);
    // Gives back the reference that GetSpecObject took for the caller.
    out->Release();
    // Preset to a known feature, so the failed reads can be seen to leave it alone. No reference
    // is taken by this assignment, so none is released.
    out = a;
    EXPECT_EQ(U::GetSpecObject(root, C::kRootChildrenList, out, 3), E_FAIL);
    EXPECT_EQ(U::GetSpecObject(root, C::kRootChildrenList, out, -1), E_FAIL);
    EXPECT_EQ(out, a);
    // Appending works through index 0; the position just past the end is out of range for writing
    // too.
    EXPECT_EQ(U::SetSpecObject(root, C::kRootChildrenList, a, 3), E_FAIL);
    int index = 0;
    EXPECT_EQ(U::GetSpecObjectIndex(root, C::kRootChildrenList, b, index), S_OK);
    EXPECT_EQ(index, 2);

    std::vector<cadSpecObject_var> list;
    EXPECT_EQ(U::GetListOfSpecObjects(root, C::kRootChildrenList, list), S_OK);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), a);
    // A removed feature is skipped by the list reader.
    a->StandardRemove(1);
    // The reader empties the vector first, so the entries of the earlier call do not add to the
    // result.
    EXPECT_EQ(U::GetListOfSpecObjects(root, C::kRootChildrenList, list), S_OK);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].get(), b);
}

TEST_F(Fixture, RemovingFromAListRefusesIndicesBelowOneAndIgnoresThosePastTheEnd) {
    cadSpecObject* a = cont->Instantiate(*cat, C::kTavrinType, "a");
    cadSpecObject* b = cont->Instantiate(*cat, C::kTavrinType, "b");
    EXPECT_EQ(U::RemoveFromList(root, C::kRootChildrenList, 1), S_OK); // empty list
    U::SetSpecObject(root, C::kRootChildrenList, a);
    U::SetSpecObject(root, C::kRootChildrenList, b);
    int count = 0;
    EXPECT_EQ(U::RemoveFromList(root, C::kRootChildrenList, 0), E_FAIL);
    EXPECT_EQ(U::RemoveFromList(root, C::kRootChildrenList, -2), E_FAIL);
    // Past the end of two elements this succeeds without removing anything, which the count of 2
    // then confirms.
    EXPECT_EQ(U::RemoveFromList(root, C::kRootChildrenList, 3), S_OK);
    EXPECT_EQ(U::GetListAttrCount(root, C::kRootChildrenList, count), S_OK);
    EXPECT_EQ(count, 2);
    // Removing a moves b from position 2 to 1, so positions found earlier no longer hold after a
    // removal.
    EXPECT_EQ(U::RemoveFromList(root, C::kRootChildrenList, 1), S_OK);
    int index = 0;
    EXPECT_EQ(U::GetSpecObjectIndex(root, C::kRootChildrenList, b, index), S_OK);
    EXPECT_EQ(index, 1);
    // The null element is refused before any search, and b stays for the next call to remove.
    EXPECT_EQ(U::RemoveSpecObject(root, C::kRootChildrenList, nullptr), E_FAIL);
    EXPECT_EQ(U::RemoveSpecObject(root, C::kRootChildrenList, b), S_OK);
    EXPECT_EQ(U::GetListAttrCount(root, C::kRootChildrenList, count), S_OK);
    EXPECT_EQ(count, 0);
    U::SetSpecObject(root, C::kRootChildrenList, a);
    EXPECT_EQ(U::RemoveAllSpecObj(root, C::kRootChildrenList), S_OK);
    EXPECT_EQ(U::GetListAttrCount(root, C::kRootChildrenList, count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(Fixture, NumberListsAreReplacedWhole) {
    cadSpecObject* region = cont->Instantiate(*cat, "HVNTVRCriticalThicknessRegion", "");
    ASSERT_EQ(U::SetListOfIntegers(region, "Region", {4, 5, 6}), S_OK);
    ASSERT_EQ(U::SetListOfIntegers(region, "Region", {7, 8}), S_OK);
    // Starts filled to show that reading replaces the contents instead of adding to them.
    std::vector<int> ints = {1};
    EXPECT_EQ(U::GetListOfInteger(region, "Region", ints), S_OK);
    EXPECT_EQ(ints, (std::vector<int>{7, 8}));
    // WriteList itself tests just the feature; the wrong element type and the simple attribute are
    // refused by ReplaceList.
    EXPECT_EQ(U::SetListOfDoubles(region, "Region", {1.5}), E_FAIL);   // integers only
    EXPECT_EQ(U::SetListOfIntegers(region, "Thickness", {1}), E_FAIL); // not a list
    int second = 0;
    // A number list can also be read one element at a time, counted from 1, so index 2 gives 8.
    // The failed writes above left the list as it was.
    EXPECT_EQ(U::GetInteger(region, "Region", second, 2), S_OK);
    EXPECT_EQ(second, 8);
}

} // namespace
