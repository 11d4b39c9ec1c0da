/*
 * Gives code outside the toolkit access to a triangle's geometry, its links to face, vertices and
 * neighbours, and the values that measuring leaves on it. Everything declared here is pure
 * virtual, so a new method obliges each concrete facet class to implement it.
 */
#pragma once

#include "hvpexEntity.h"
#include "hvpexVec3.h"

class hvpexFace;
class hvpexVertex;
struct hvpexDisplayRecord;

// Interface of a triangular facet and its per-facet result, as everything outside the toolkit sees it.
class hvpexFacet : public hvpexEntity {
public:
    virtual void GetNormal(hvpexVec3& out) = 0;
    virtual int GetId() = 0;
    virtual hvpexFace* GetFaceInterface() = 0;
    // A ray run that hits nothing sets this link to null, so test it before use.
    virtual hvpexFacet* GetOppositeFacetInterface() = 0;
    virtual int GetTag() = 0;
    virtual void SetTag(int tag) = 0;
    virtual hvpexDisplayRecord* GetDisplayRecord() = 0;
    virtual double GetArea() = 0;
    virtual void GetCentroid(hvpexVec3& out) = 0;
    virtual void GetAreaVector(hvpexVec3& out) = 0;
    virtual hvpexVertex* GetVertexInterface(int i) = 0;
    virtual hvpexFacet* GetNeighbourInterface(int i) = 0;
    // Not always a length: ray runs store 0 for a wall below the minimum and -2 when nothing was
    // hit.
    virtual double GetThickness() = 0;
    virtual void SetThickness(double value) = 0;
    virtual void SetDisplayValue(double value) = 0;
    virtual double GetContactDistance() = 0;
    virtual void SetContactDistance(double value) = 0;
    virtual void GetMeasurePoint(hvpexVec3& out) = 0;
    virtual void SetMeasurePoint(const hvpexVec3& p) = 0;
    virtual int GetEdgeFlag() = 0;
    virtual int GetSteepFlag() = 0;
    virtual void SetHighlight(int on) = 0;
    virtual int GetHighlight() = 0;
    virtual double GetThicknessVariation() = 0;
    virtual double GetContactVariation() = 0;
    virtual void ResetResult() = 0;
};
