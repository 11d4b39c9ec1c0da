#pragma once

#include <cstdint>
#include <memory>

// Records of the geometry file ".tv", byte for byte as the file stores them (little-endian machine).
#pragma pack(push, 1)
struct tvStructGeomCommonData {
    char cadSystem[30];
    char platformLevel[30];
    char unit[10];
    uint8_t resolutionMode;
    uint8_t unset71;
    double resolution;
    double step;
    double sag;
    uint8_t reserved[32];
    int32_t triangleCount;
    int32_t partCount;
};
struct tvStructGeomPart {
    int32_t bodyCount;
};
struct tvStructGeomBody {
    uint8_t reserved[48];
    int32_t faceCount;
    uint8_t unset52[4];
};
struct tvStructGeomFace {
    double axis[3];
    double axisPoint[3];
    double radius;
    double secondRadius;
    int32_t kind;
    int32_t group;
    int32_t selected;
    int32_t side;
    int32_t vertexCount;
    int32_t facetCount;
};
struct tvStructGeomVertex {
    float x, y, z;
};
struct tvStructGeomFacet {
    int32_t v[3];
};
#pragma pack(pop)
static_assert(sizeof(tvStructGeomCommonData) == 136 && sizeof(tvStructGeomPart) == 4 &&
                  sizeof(tvStructGeomBody) == 56 && sizeof(tvStructGeomFace) == 88 &&
                  sizeof(tvStructGeomVertex) == 12 && sizeof(tvStructGeomFacet) == 12,
              "geometry-file records have fixed sizes");

// An owned, counted array of default-made elements.
template <class T> class HVNTVRGeomArray {
public:
    T* Create(int n) {
        m_items.reset(n > 0 ? new T[n]() : nullptr);
        m_count = n > 0 ? n : 0;
        return m_items.get();
    }
    int GetCount() const { return m_count; }
    T* Get() const { return m_items.get(); }

private:
    std::unique_ptr<T[]> m_items;
    int m_count = 0;
};

// One face: its record, its vertices and its facets (the record's counts are set by the filler).
class HVNTVRGeomFace {
public:
    HVNTVRGeomFace();
    virtual ~HVNTVRGeomFace();
    tvStructGeomVertex* CreateVertices(int n) { return m_vertices.Create(n); }
    tvStructGeomFacet* CreateFacets(int n) { return m_facets.Create(n); }
    tvStructGeomFace record;
    HVNTVRGeomArray<tvStructGeomVertex> m_vertices;
    HVNTVRGeomArray<tvStructGeomFacet> m_facets;
};

class HVNTVRGeomBody {
public:
    HVNTVRGeomBody();
    virtual ~HVNTVRGeomBody();
    HVNTVRGeomFace* CreateFaces(int n) { return m_faces.Create(n); }
    tvStructGeomBody record;
    HVNTVRGeomArray<HVNTVRGeomFace> m_faces;
};

class HVNTVRGeomPart {
public:
    HVNTVRGeomPart();
    virtual ~HVNTVRGeomPart();
    HVNTVRGeomBody* CreateBodies(int n) { return m_bodies.Create(n); }
    tvStructGeomPart record;
    HVNTVRGeomArray<HVNTVRGeomBody> m_bodies;
};

// The whole file in memory: the common record and the parts (the part count is the filler's to set).
class HVNTVRDataGeom {
public:
    HVNTVRDataGeom();
    virtual ~HVNTVRDataGeom();
    HVNTVRGeomPart* CreateParts(int n) { return m_parts.Create(n); }
    tvStructGeomCommonData record;
    HVNTVRGeomArray<HVNTVRGeomPart> m_parts;
};
