#pragma once

#include <vector>

#include "hvpexPtrArray.h"
#include "hvpexVec3.h"

class hvpexLibBody;

// Snapshot of one analysis type's results, kept while another analysis runs on the same bodies. The
// bodies are always walked in the same order: bodies, faces (or section faces), facets (or loops, edges).
class hvpexReserveData {
public:
    virtual ~hvpexReserveData() = default;
    virtual void Save(const hvpexPtrArray& bodies) = 0;
    // Writes back no more values than were saved, and no more than the bodies now hold.
    virtual void Restore(const hvpexPtrArray& bodies) = 0;
    // Section snapshots cut the bodies again before the values go back; 0 or the cut's code.
    virtual int Recut(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal,
                      double size);
    virtual int IsType(int t) const = 0;
};

// Thickness checker (type 0): thickness, contact distance, measuring point and flags of every facet.
class hvpexReserveTck : public hvpexReserveData {
public:
    void Save(const hvpexPtrArray& bodies) override;
    void Restore(const hvpexPtrArray& bodies) override;
    int IsType(int t) const override { return t == 0; }
    static int CountFacets(const hvpexPtrArray& bodies);

private:
    struct Record {
        double thickness;
        double contact;
        hvpexVec3 point;
        int edgeFlag;
        int steepFlag;
    };
    std::vector<Record> m_records;
};

// 2D section (type 1): thickness and contact distance of every loop edge of every section face.
class hvpexReserveSec2D : public hvpexReserveData {
public:
    void Save(const hvpexPtrArray& bodies) override;
    void Restore(const hvpexPtrArray& bodies) override;
    int Recut(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal,
              double size) override;
    int IsType(int t) const override { return t == 1; }
    static int CountSectionEdges(const hvpexPtrArray& bodies);

private:
    struct Record {
        double thickness;
        double contact;
    };
    std::vector<Record> m_records;
    std::vector<int> m_bodyCounts; // records per body
};

// 3D section (type 2): the facets of every section face with their thickness; storing removes the faces.
class hvpexReserveSec3D : public hvpexReserveData {
public:
    void Save(const hvpexPtrArray& bodies) override;
    void Restore(const hvpexPtrArray& bodies) override;
    int Recut(const hvpexPtrArray& bodies, const hvpexVec3& point, const hvpexVec3& normal,
              double size) override;
    int IsType(int t) const override { return t == 2; }
    static int CountSectionFacets(const hvpexPtrArray& bodies, int* faceCount);

private:
    struct Record {
        hvpexVec3 corners[3];
        double thickness;
    };
    std::vector<Record> m_records;
    std::vector<int> m_faceCounts; // facets per section face
    std::vector<int> m_bodyFaces;  // section faces per body
};

// 0 thickness checker, 1 2D section, 2 3D section; null for any other type.
hvpexReserveData* hvpexCreateReserveData(int type);
