// A converted file opens in the toolkit's exchange-file reader with the header and facet values of the
// 2.0 source.

#include "convInterface.h"
#include "convTestFiles.h"
#include "convTestFolder.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"

using namespace convtest;

namespace {

class ToolkitReaderCrossCheck : public ::testing::TestWithParam<std::pair<std::string, Model>> {};

TEST_P(ToolkitReaderCrossCheck, OpensConvertedFileWithSameHeaderAndFacets) {
    Model model = GetParam().second;
    // Several parts would be read into the same bodies again (the format leaves that open): one part here.
    if (model.parts.size() > 1) model.parts.resize(1);
    // The samples' section facets name opposite faces the sample bodies do not have; the reader rightly
    // refuses such a file, so they name none here.
    for (auto& part : model.parts)
        for (auto& body : part)
            for (auto& sf : body.sectionFaces)
                for (auto& f : sf.facets)
                    f.oppositeFace = -1;
    TempFolder folder;
    WriteFile(folder / "old.tvx", Write20(model, true));
    std::unique_ptr<convInterface> converter(convInterface::CreateInstance());
    ASSERT_EQ(converter->Convert((folder / "old.tvx").c_str(), (folder / "new.tvx").c_str()), convResultOk);

    hvpexLibrary lib;
    hvpexImpExpData data;
    ASSERT_EQ(lib.ImportFile((folder / "new.tvx").c_str(), &data), 1) << GetParam().first;
    EXPECT_STREQ(data.version, "2.1");
    EXPECT_EQ(std::string(data.main.analysisType), model.type);
    EXPECT_EQ(std::string(data.main.cadSystem), model.cad.substr(0, 29));
    // The converter swaps step and sag into the 2.1 order.
    EXPECT_EQ(data.main.step, model.step);
    EXPECT_EQ(data.main.sag, model.sag);

    if (model.parts.empty()) {
        EXPECT_EQ(lib.GetBodyCount(), 0);
        return;
    }
    const std::vector<Body>& bodies = model.parts[0];
    ASSERT_EQ(lib.GetBodyCount(), static_cast<int>(bodies.size()));
    for (size_t b = 0; b < bodies.size(); ++b) {
        hvpexLibBody* body = lib.GetBody(static_cast<int>(b));
        ASSERT_EQ(body->GetFaceCount(), static_cast<int>(bodies[b].faces.size()));
        for (size_t f = 0; f < bodies[b].faces.size(); ++f) {
            const Face& face = bodies[b].faces[f];
            hvpexLibFace* read = body->GetFace(static_cast<int>(f));
            ASSERT_EQ(read->GetFacetCount(), static_cast<int>(face.facets.size()));
            for (size_t k = 0; k < face.facets.size(); ++k) {
                hvpexLibFacet* facet = read->GetFacet(static_cast<int>(k));
                EXPECT_DOUBLE_EQ(facet->GetThickness(), face.facets[k].thickness);
                // The corners are the source's vertices.
                for (int c = 0; c < 3; ++c) {
                    const Vec3& v = bodies[b].vertices[face.facets[k].v[c]];
                    const hvpexVec3& p = facet->GetVertex(c)->Position();
                    EXPECT_NEAR(p.x, v.x, 1e-12);
                    EXPECT_NEAR(p.y, v.y, 1e-12);
                    EXPECT_NEAR(p.z, v.z, 1e-12);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ToolkitReaderCrossCheck, ::testing::ValuesIn(SampleModels()),
                         [](const auto& p) { return p.param.first; });

} // namespace
