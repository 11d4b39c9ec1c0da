// The annotation export of regions found on a plate by the thickness checker's region list.
#include "tvAnnotationExport.h"
#include "tvCriticalTestPlate.h"

#include "tckCriticalRegionList.h"
#include "tvCriticalRegion.h"

#include <pugixml.hpp>

namespace {

class tvAnnotationRegions : public tvCriticalPlate {
protected:
    // The list keeps the address of the inherited m_host, so it has to be a member of the derived
    // class: it is then built after the host and destroyed before it.
    tckCriticalRegionList m_list{&m_host};
};

TEST_F(tvAnnotationRegions, FoundRegionsAndOneWithoutFacet) {
    // One thin patch of the top: columns 0-1, rows 0-3 at 0.5.
    SetValues([](int face, int col, int row) { return face == 1 && col <= 1 && row <= 3 ? 0.5 : 3.0; });
    // The limit of 1.0 lies between the patch at 0.5 and the rest at 3.0, so the eight thin cells
    // join into exactly one region.
    m_list.FindBelow(1.0f);
    ASSERT_EQ(m_list.GetCount(), 1);
    std::vector<tvCriticalRegion*> regions{m_list.GetAt(0)};
    regions[0]->SetComment("thin & <flat>");
    // NewRegion hands its region to the caller, so a unique_ptr holds it; the vector only borrows
    // both pointers.
    std::unique_ptr<tvCriticalRegion> empty(m_list.NewRegion("Empty"));
    regions.push_back(empty.get());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tvAnnotationXml(tvAnnotationRowsOf(regions), "mm", 2).c_str()));
    auto details = doc.child("TVAnnotationData").children("TVAnnotationDetails");
    auto it = details.begin();
    EXPECT_EQ(std::string(it->attribute("Title").value()), regions[0]->GetTitle());
    EXPECT_STREQ(it->attribute("Thickness").value(), "0.50");
    EXPECT_STREQ(it->attribute("CoordZ").value(), "1.00"); // on the top face
    // Only the size of the Z component is checked, so a normal of either sign passes.
    EXPECT_EQ(std::abs(std::stod(it->attribute("NormZ").value())), 1.0);
    const double x = std::stod(it->attribute("CoordX").value()),
                 y = std::stod(it->attribute("CoordY").value());
    EXPECT_TRUE(x >= 0 && x <= 2 && y >= 0 && y <= 4) << x << ", " << y;
    EXPECT_STREQ(it->attribute("Comment").value(), "thin & <flat>");
    ++it;
    EXPECT_STREQ(it->attribute("Title").value(), "Empty");
    // Without a facet there is no point or value to report, and the attributes stay empty instead
    // of reading 0.00.
    EXPECT_STREQ(it->attribute("CoordX").value(), "");
    EXPECT_STREQ(it->attribute("Thickness").value(), "");
}

} // namespace
