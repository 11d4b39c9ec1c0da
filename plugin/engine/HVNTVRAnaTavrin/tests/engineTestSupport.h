#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HVNCTVRAnaTavrin.h"
#include "cadDocument.h"
#include "cadPtr.h"

class hvpexLibrary;
class hvpexImpExpData;

// A fresh temporary folder for the session and an editor on an empty document named Part1.CATPart.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
    cadRef<cadDocument> m_doc;
};

// One body of two faces: face 0 holds facets 0 and 1 (a unit square at z = 0), face 1 facet 0 (at z = 2),
// with the given thickness of each facet; face 1's facet 0 is the opposite of face 0's facet 0.
void SmallModel(hvpexLibrary& lib, const double values[3]);

// An engine that imported the small model with the values through an exchange file.
std::unique_ptr<HVNCTVRAnaTavrin> ImportedSmallModel(const std::string& path, const double values[3],
                                                     hvpexImpExpData& header);
