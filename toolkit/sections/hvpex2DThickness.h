#pragma once

#include "hvpexOperationParams.h"
#include "hvpexRectangle.h"
#include "hvpexVec3.h"

class hvpex2DGrid;
class hvpexConcavePointOrEdge;
class hvpexEdge;
class hvpexLoopList;

// A circle pinched between its edge and another edge counts only when the two contacts, seen from its
// centre, lie more than 60 degrees apart (cosine below this). Nearer, the other edge is the same wall a
// facet further on: the faceting of a curved wall would otherwise pinch circles near every facet corner.
constexpr double kSameWallCos = 0.5;

// A rolling circle: its centre and radius (1e9 when no circle was found).
struct hvpexCircle {
    hvpexVec3 centre;
    double radius = 1e9;
};

// Measures every edge of plane-coordinate loops (material on the right of each edge); 0, or 1 when the
// progress callback cancelled. Progress runs from faceIndex x 100 to (faceIndex + 1) x 100.
int hvpexMeasure2DEdges(hvpexLoopList& loops, const hvpexRectangle& rect, hvpexProgressFn progress,
                        int faceIndex, int circleMethod);

// Distance from the edge's midpoint along its inward normal to the nearest other edge; 1e9 without a hit.
double hvpexRayDistance(const hvpex2DGrid& grid, const hvpexEdge& edge);

// Smallest circle tangent to the edge at its midpoint on the material side touching another boundary item
// near the ray's wall at distance d; sets the edge's measuring point to the touching point.
hvpexCircle hvpexRollCircle(const hvpex2DGrid& grid, hvpexEdge& edge, double d);

// The candidate circle of the edge against one boundary item; 0 when there is none.
int hvpexCircleAgainstItem(const hvpexEdge& edge, const hvpexConcavePointOrEdge& item, hvpexCircle& out);

// Centres of circles tangent to the edge's line at m and to the other edge's line, touching the other edge
// within its segment; returns their count (0 to 2).
int hvpexTangentCircles(const hvpexEdge& edge, const hvpexVec3& m, const hvpexEdge& other,
                        hvpexVec3 centres[2], double radii[2]);
