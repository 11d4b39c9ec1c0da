#pragma once
// Peer kernels of the STL benchmark (built only when their libraries are installed; the toolkit never links
// them). All work on a plain triangle soup as read from a binary STL: 9 floats per triangle, corners in the
// file's order (outward normals).
#include <vector>

namespace benchPeers {

struct Soup {
    std::vector<float> corners; // 9 per triangle
    int Count() const { return static_cast<int>(corners.size() / 9); }
};

// The plain read every peer starts from; false when the file is not a whole binary STL.
bool ReadBinaryStl(const char* path, Soup& out);

struct RayTimes {
    double build = 0.0, rays = 0.0;
    double meanHit = 0.0; // mean hit distance, a check that the peer measured what Tavrin does
};
struct SphereTimes {
    double build = 0.0, balls = 0.0;
    double meanDiameter = 0.0;
};

bool HaveEmbree();
bool HaveCgal();
// One ray per triangle from its centroid along the inward normal; rays in parallel on the OpenMP threads.
RayTimes EmbreeOneRay(const Soup& soup);
RayTimes CgalOneRay(const Soup& soup);
// The shrinking-ball inscribed sphere at every centroid over CGAL's AABB tree.
SphereTimes CgalShrinkingBall(const Soup& soup);

} // namespace benchPeers
