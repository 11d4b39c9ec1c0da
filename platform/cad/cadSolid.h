#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

// Kinds of the analytic surface under a face.
enum class cadSurfaceKind { Other, Plane, Cylinder, Sphere, Torus, Offset };

// Where a face's matter lies relative to its surface's natural normal (du x dv).
enum class cadMatterSide { Left = -1, Full = 0, Right = 1, Unknown = 2 };

// The surface of a face with its axis system: direction and origin (the centre of a sphere or torus).
struct cadSurface {
    cadSurfaceKind kind = cadSurfaceKind::Other;
    std::array<double, 3> axis{};
    std::array<double, 3> origin{};
    double radius = 0.0;                    // cylinder, sphere; a torus's tube radius
    double majorRadius = 0.0;               // a torus's centre-circle radius
    double offset = 0.0;                    // offset surfaces: distance from the base surface
    std::shared_ptr<const cadSurface> base; // offset surfaces only
    // Equal for faces that lie on one surface of the body, stable for one tessellation.
    int tag = -1;
};

// One face of a solid: what the tessellation and the analysis ask of it.
struct cadFace {
    int index = 0;                             // stable position in the solid
    std::string generatingFeature;             // the shape feature that made it
    std::shared_ptr<const cadSurface> surface; // null when it has none
    cadMatterSide matterSide = cadMatterSide::Unknown;
    // A point inside the face and the surface's natural normal there.
    std::array<double, 3> samplePoint{};
    std::array<double, 3> sampleNormal{};
    bool hasSample = false;
};

// The tessellation of one face: points with the surface's natural normals at them, and the triangles as
// strips, fans, single triangles and untriangulated polygons (indices into the points). The orientation
// value is 1 when the outward normal is the natural normal negated.
struct cadFaceMesh {
    std::vector<float> points;  // x, y, z per point
    std::vector<float> normals; // per point
    std::vector<std::vector<int>> strips;
    std::vector<std::vector<int>> fans;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::vector<int>> polygons;
    short orientation = 1;
};

// A body's result solid. Implementations: the OCCT solid (platform/cad/occt) and the in-memory solid of
// the unit tests.
class cadSolid {
public:
    virtual ~cadSolid() = default;
    virtual int GetFaceCount() const = 0;
    virtual const cadFace& GetFace(int i) const = 0;
    // Minimum x, y, z, then maximum x, y, z.
    virtual void GetBoundingBox(double box[6]) const = 0;
    // False for sheets, open shells and solids without volume: such a body cannot be analysed.
    virtual bool HasVolume() const = 0;
    // One mesh per face, in face order; chordal deviation sag, angle in radians, no edge longer than step
    // (0: no limit). False when the tessellation fails.
    virtual bool Tessellate(double sag, double angle, double step, std::vector<cadFaceMesh>& out) const = 0;
};
