#pragma once

// Test-side writers of the two exchange-file layouts, written from the layouts alone and independent of
// the converter: Write20 makes a 2.0 source, Expected21 the bytes its conversion must give.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace convtest {

using Bytes = std::vector<std::uint8_t>;

struct Vec3 {
    double x, y, z;
};

struct Facet {
    int v[3];
    double thickness;
    int oppositeFacet;
    int oppositeFace;
};

struct Face {
    std::array<std::uint8_t, 80> surface{};
    std::vector<Facet> facets;
};

struct Edge {
    int index;
    Vec3 start;
    double thickness;
};

struct Loop {
    int a = 0, b = 0;
    std::vector<Edge> edges;                          // Section2D
    std::vector<std::array<std::uint8_t, 32>> points; // the other analysis types
};

struct SectionFace {
    std::vector<Loop> loops;  // outer loop first
    std::vector<Vec3> points; // SectionThickness only
    std::vector<Facet> facets;
};

struct Body {
    std::array<double, 6> box{};
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    Vec3 normal{0, 0, 0};
    double size = 0;
    std::vector<SectionFace> sectionFaces;
};

struct Region {
    std::array<std::uint8_t, 448> record{}; // the facet count at 444 is set by the writers
    std::vector<std::array<std::uint8_t, 12>> facets;
};

struct Model {
    std::string type = "ThicknessChecker";
    std::string method, level, cad, name, unit;
    double sag = 0, step = 0, resolution = 0;
    std::uint8_t resolutionMode = 0;
    double extra[3] = {0, 0, 0};
    std::uint8_t criticalMode = 0;
    // Thickness checker.
    std::string ignoreText;
    int ignoreOption = 0;
    std::array<std::uint8_t, 56> regionHeader{}; // the region count at 52 is set by the writers
    std::vector<Region> regions;
    // Sections.
    std::array<std::uint8_t, 44> plane{};
    std::vector<std::vector<Body>> parts;
    std::string beginTag = "START TVX", endTag = "END TVX";
};

inline void PrintTo(const Model& m, std::ostream* os) {
    *os << m.type << " model";
}

// Where Write20 put some fields (byte offsets into the 2.0 file), for tests that corrupt them.
using Marks = std::map<std::string, std::size_t>;

// junk fills every unused byte and every text tail after its NUL with garbage.
Bytes Write20(const Model& model, bool junk = false, Marks* marks = nullptr);
// junkSource: the source came from Write20 in junk mode, whose begin and end tags pass through as read.
Bytes Expected21(const Model& model, bool junkSource = false);

// Small models of each analysis type: one part with a body, faces and facets, and more.
std::vector<std::pair<std::string, Model>> SampleModels();
Model ThicknessCheckerModel();
Model Section2DModel();
Model SectionThicknessModel();

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

} // namespace convtest
