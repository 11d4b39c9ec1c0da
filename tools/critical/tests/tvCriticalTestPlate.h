#pragma once
// A plate 10 x 10 x 1 in a library, its top and bottom cut into 10 x 10 quads, with display values set
// per quad of the top (face 1) and the bottom (face 0); the rest of the model stays at 3.

#include "tvCriticalRegionHost.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

class tvTestRegionHost : public tvICriticalRegionHost {
public:
    hvpexLibrary* GetLibrary() override { return library; }
    bool IsToolRunning() override { return library != nullptr; }
    ILumoCamera* GetActiveCamera() override { return nullptr; }
    void RedrawActiveView() override { ++redraws; }
    void DisableMeshColors() override { ++colorsOff; }
    bool GetTwoPass() override { return false; }

    hvpexLibrary* library = nullptr;
    int redraws = 0;
    int colorsOff = 0;
};

class tvCriticalPlate : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        m_body = m_library.AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*m_body, hvpexTest::BoxPlate(10, 10, 1, 10, 10));
        m_host.library = &m_library;
        SetValues([](int, int, int) { return 3.0; });
    }

    // value(face, column, row) for the top and bottom quads; side faces 3.
    void SetValues(const std::function<double(int, int, int)>& value) {
        for (int fi = 0; fi < m_body->GetFaceCount(); ++fi) {
            hvpexLibFace* face = m_body->GetFace(fi);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* f = face->GetFacet(k);
                const int id = face->Id();
                const hvpexVec3& c = f->Centroid();
                f->SetDisplayValue(id <= 1 ? value(id, int(std::floor(c.x)), int(std::floor(c.y))) : 3.0);
            }
        }
    }
    // The top and bottom facets whose centroid passes the test face the facet across the wall nearest to
    // their centroid.
    void LinkOpposites(const std::function<bool(const hvpexVec3&)>& which = [](const hvpexVec3&) {
        return true;
    }) {
        hvpexLibFace* bottom = FaceById(0);
        hvpexLibFace* top = FaceById(1);
        for (auto [a, b] : {std::pair{top, bottom}, std::pair{bottom, top}})
            for (int k = 0; k < a->GetFacetCount(); ++k) {
                hvpexLibFacet* f = a->GetFacet(k);
                if (!which(f->Centroid())) continue;
                hvpexLibFacet* best = nullptr;
                double bestD = 1e30;
                for (int m = 0; m < b->GetFacetCount(); ++m) {
                    hvpexVec3 d = b->GetFacet(m)->Centroid() - f->Centroid();
                    double dd = d.x * d.x + d.y * d.y;
                    if (dd < bestD) bestD = dd, best = b->GetFacet(m);
                }
                f->SetOppositeFacet(best);
            }
    }
    hvpexLibFace* FaceById(int id) const {
        for (int i = 0; i < m_body->GetFaceCount(); ++i)
            if (m_body->GetFace(i)->Id() == id) return m_body->GetFace(i);
        return nullptr;
    }

    hvpexLibrary m_library;
    hvpexLibBody* m_body = nullptr;
    tvTestRegionHost m_host;
};
