#include "hvpexTestSolids.h"

#include <cmath>
#include <map>

namespace hvpexTest {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Soup BoxPlate(double sx, double sy, double t, int nx, int ny) {
    Soup s;
    auto P = [&](int i, int j, double z) { return hvpexVec3(sx * i / nx, sy * j / ny, z); };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            s.AddQuad(P(i, j, 0), P(i, j + 1, 0), P(i + 1, j + 1, 0), P(i + 1, j, 0), 0);
            s.AddQuad(P(i, j, t), P(i + 1, j, t), P(i + 1, j + 1, t), P(i, j + 1, t), 1);
        }
    for (int i = 0; i < nx; ++i) {
        s.AddQuad(P(i, 0, 0), P(i + 1, 0, 0), P(i + 1, 0, t), P(i, 0, t), 2);
        s.AddQuad(P(i + 1, ny, 0), P(i, ny, 0), P(i, ny, t), P(i + 1, ny, t), 4);
    }
    for (int j = 0; j < ny; ++j) {
        s.AddQuad(P(nx, j, 0), P(nx, j + 1, 0), P(nx, j + 1, t), P(nx, j, t), 3);
        s.AddQuad(P(0, j + 1, 0), P(0, j, 0), P(0, j, t), P(0, j + 1, t), 5);
    }
    return s;
}

Soup Tube(double R, double r, double length, int segments, int lengthSegments) {
    Soup s;
    auto ring = [&](double rad, int k, int l) {
        double a = 2.0 * kPi * (k % segments) / segments;
        return hvpexVec3(rad * std::cos(a), rad * std::sin(a), length * l / lengthSegments);
    };
    for (int k = 0; k < segments; ++k) {
        for (int l = 0; l < lengthSegments; ++l) {
            s.AddQuad(ring(R, k, l), ring(R, k + 1, l), ring(R, k + 1, l + 1), ring(R, k, l + 1), 0);
            s.AddQuad(ring(r, k + 1, l), ring(r, k, l), ring(r, k, l + 1), ring(r, k + 1, l + 1), 1);
        }
        s.AddQuad(ring(R, k + 1, 0), ring(R, k, 0), ring(r, k, 0), ring(r, k + 1, 0), 2);
        s.AddQuad(ring(R, k, lengthSegments), ring(R, k + 1, lengthSegments), ring(r, k + 1, lengthSegments),
                  ring(r, k, lengthSegments), 3);
    }
    return s;
}

namespace {

// Sphere of the given radius with outward (sign +1) or inward (-1) triangles.
void AddSphere(Soup& s, double rad, int bands, int sign, int face) {
    int meridians = 2 * bands;
    auto P = [&](int band, int m) {
        if (band == 0) return hvpexVec3(0, 0, -rad);
        if (band == bands) return hvpexVec3(0, 0, rad);
        double theta = -kPi / 2 + kPi * band / bands;
        double phi = 2.0 * kPi * (m % meridians) / meridians;
        return hvpexVec3(rad * std::cos(theta) * std::cos(phi), rad * std::cos(theta) * std::sin(phi),
                         rad * std::sin(theta));
    };
    auto add = [&](const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c) {
        if (sign > 0)
            s.Add(a, b, c, face);
        else
            s.Add(a, c, b, face);
    };
    for (int m = 0; m < meridians; ++m) {
        add(P(0, 0), P(1, m + 1), P(1, m));
        for (int b = 1; b < bands - 1; ++b) {
            add(P(b, m), P(b, m + 1), P(b + 1, m + 1));
            add(P(b, m), P(b + 1, m + 1), P(b + 1, m));
        }
        add(P(bands - 1, m), P(bands - 1, m + 1), P(bands, 0));
    }
}

} // namespace

Soup HollowSphere(double R, double r, int bands) {
    Soup s;
    AddSphere(s, R, bands, +1, 0);
    AddSphere(s, r, bands, -1, 1);
    return s;
}

Soup PlateWithHole(double a, double t, double rh, int segments) {
    Soup s;
    // Square points on rays from the centre; with segments a multiple of 4 the corners are among them.
    auto angle = [&](int k) { return kPi / 4 + 2.0 * kPi * (k % segments) / segments; };
    auto square = [&](int k, double z) {
        double c = std::cos(angle(k)), sn = std::sin(angle(k));
        double m = std::max(std::fabs(c), std::fabs(sn));
        return hvpexVec3(a * c / m, a * sn / m, z);
    };
    auto circle = [&](int k, double z) {
        return hvpexVec3(rh * std::cos(angle(k)), rh * std::sin(angle(k)), z);
    };
    for (int k = 0; k < segments; ++k) {
        // Inner arc forwards, outer arc backwards: clockwise seen from above, so the bottom faces -z.
        s.AddQuad(circle(k, 0), circle(k + 1, 0), square(k + 1, 0), square(k, 0), 0);
        s.AddQuad(circle(k + 1, t), circle(k, t), square(k, t), square(k + 1, t), 1);
        s.AddQuad(square(k, 0), square(k + 1, 0), square(k + 1, t), square(k, t), 2);
        s.AddQuad(circle(k + 1, 0), circle(k, 0), circle(k, t), circle(k + 1, t), 3);
    }
    return s;
}

Soup Prism(const std::vector<std::pair<double, double>>& polygon, double height, double cx, double cy) {
    Soup s;
    const size_t n = polygon.size();
    auto P = [&](size_t i, double z) { return hvpexVec3(polygon[i % n].first, polygon[i % n].second, z); };
    for (size_t i = 0; i < n; ++i) {
        s.Add(hvpexVec3(cx, cy, 0), P(i + 1, 0), P(i, 0), 0);
        s.Add(hvpexVec3(cx, cy, height), P(i, height), P(i + 1, height), 1);
        s.AddQuad(P(i, 0), P(i + 1, 0), P(i + 1, height), P(i, height), static_cast<int>(2 + i));
    }
    return s;
}

void FillBody(hvpexLibBody& body, const Soup& soup) {
    std::map<int, hvpexLibFace*> faces;
    for (int f : soup.faceIds)
        if (!faces.count(f)) faces[f] = nullptr;
    for (auto& [fid, face] : faces)
        face = body.AddFace(fid, 1);
    // Facets face by face, so ids are consecutive within a face.
    int facetId = 0;
    for (auto& [fid, face] : faces)
        for (size_t i = 0; i < soup.Size(); ++i) {
            if (soup.faceIds[i] != fid) continue;
            const auto& t = soup.triangles[i];
            hvpexLibVertex* c = body.AddVertex(t[2].x, t[2].y, t[2].z, 0);
            hvpexLibVertex* b = body.AddVertex(t[1].x, t[1].y, t[1].z, 0);
            hvpexLibVertex* a = body.AddVertex(t[0].x, t[0].y, t[0].z, 0);
            if (face->AddFacet(c, b, a, facetId, 0)) ++facetId;
        }
    body.BuildTopology();
}

std::unique_ptr<hvpexLibBody> BuildBody(const Soup& soup, int id) {
    auto body = std::make_unique<hvpexLibBody>(id, nullptr);
    FillBody(*body, soup);
    return body;
}

} // namespace hvpexTest
