#pragma once
// Test-side writer of the ".tv" model file, written from the layout alone: every field little-endian at
// its offset, so tests can break any of them.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tvtest {

using Bytes = std::vector<std::uint8_t>;

struct Face {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three indices per triangle
    int surfaceKind = 1;
};
using Body = std::vector<Face>;
using Part = std::vector<Body>;

struct Model {
    std::string cadSystem = "CATIA";
    std::string cadVersion = "V5R21";
    std::string unit = "mm";
    double sag = 0.25;
    std::vector<Part> parts;
    std::string beginTag = "STARTTV", endTag = "ENDTV";
};

inline void PutI32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
inline void PutF32(Bytes& b, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    PutI32(b, static_cast<std::int32_t>(u));
}
inline void PutF64(Bytes& b, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
inline void PutText(Bytes& b, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        b.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

inline Bytes Write(const Model& m) {
    Bytes b;
    PutText(b, "2.4", 15);
    PutText(b, m.beginTag, 10);
    PutText(b, m.cadSystem, 30);
    PutText(b, m.cadVersion, 30);
    PutText(b, m.unit, 10);
    b.push_back(1);   // resolution mode
    b.push_back(0);   // unset
    PutF64(b, 0.5);   // resolution
    PutF64(b, 2.0);   // step
    PutF64(b, m.sag); // sag
    for (int i = 0; i < 4; ++i)
        PutF64(b, 0.0);
    int triangles = 0;
    for (const Part& p : m.parts)
        for (const Body& body : p)
            for (const Face& f : body)
                triangles += static_cast<int>(f.triangles.size() / 3);
    PutI32(b, triangles);
    PutI32(b, static_cast<int>(m.parts.size()));
    for (const Part& p : m.parts) {
        PutI32(b, static_cast<int>(p.size()));
        for (const Body& body : p) {
            for (int i = 0; i < 48; ++i)
                b.push_back(0);
            PutI32(b, static_cast<int>(body.size()));
            PutI32(b, 0);
            for (const Face& f : body) {
                for (int i = 0; i < 8; ++i)
                    PutF64(b, -1.0);
                PutI32(b, f.surfaceKind);
                PutI32(b, -1);
                PutI32(b, 7); // face id
                PutI32(b, -1);
                PutI32(b, static_cast<int>(f.vertices.size() / 3));
                PutI32(b, static_cast<int>(f.triangles.size() / 3));
                for (float v : f.vertices)
                    PutF32(b, v);
                for (int t : f.triangles)
                    PutI32(b, t);
            }
        }
    }
    PutText(b, m.endTag, 10);
    return b;
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A unit square in the plane z as two triangles (four vertices).
inline Face Square(float x0, float z) {
    return Face{{x0, 0, z, x0 + 1, 0, z, x0 + 1, 1, z, x0, 1, z}, {0, 1, 2, 0, 2, 3}};
}

// A closed box [0,1]^3: six faces of two triangles each, outward order (the file's order), each face
// with vertices of its own.
inline Body UnitBox() {
    auto quad = [](std::vector<float> v) { return Face{std::move(v), {0, 1, 2, 0, 2, 3}}; };
    return {
        quad({0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}), // z = 0, normal -z
        quad({0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}), // z = 1
        quad({0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}), // y = 0
        quad({0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}), // y = 1
        quad({0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0}), // x = 0
        quad({1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}), // x = 1
    };
}

} // namespace tvtest
