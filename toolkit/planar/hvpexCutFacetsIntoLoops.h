#pragma once

#include <cstdint>
#include <vector>

#include "hvpexVec3.h"

class hvpexCursorList;
class hvpexLibFacet;
class hvpexLoop;
class hvpexLoopList;

// One distinct point where a section plane meets the mesh, with the cut facets whose segment ends there.
struct hvpexSectionPoint {
    hvpexVec3 position;
    std::vector<hvpexLibFacet*> facets;
    uint8_t used = 0;
    int index = 0; // creation order
    int chain = -1;
};

// An ordered walk along section points (no point twice).
struct hvpexSectionChain {
    std::vector<hvpexSectionPoint*> points;
    int closed = 0;
    hvpexSectionPoint* first = nullptr;
    hvpexSectionPoint* last = nullptr;
    int started = 0;
};

// Cuts the facets (query order) by the plane into loops appended to list, joined, cleaned; returns 0.
// The facets are left as they came: no section slot and no visited flag stays set.
int hvpexCutFacetsIntoLoops(const hvpexVec3& point, const hvpexVec3& normal, hvpexCursorList* facets,
                            hvpexLoopList* list);

// The loop steps after the chains; loops taken out of the list are destroyed.
void hvpexPostProcessLoops(hvpexLoopList* list, const hvpexVec3& normal);
// Joins the open loops by their nearest ends; absorbed loops leave both lists and are destroyed.
void hvpexJoinOpenLoops(hvpexLoopList* openLoops, hvpexLoopList* list);
// Of every two loops sharing a point the one with the smaller area (the later one on a tie) is marked.
void hvpexRemoveTouchingLoops(const hvpexLoopList* list, const hvpexVec3& normal,
                              std::vector<hvpexLoop*>& marked);
void hvpexCleanLoops(hvpexLoopList* list, const std::vector<hvpexLoop*>& marked);
// Area enclosed by the loop's points in the plane of the normal.
double hvpexLoopArea(const hvpexLoop& loop, const hvpexVec3& normal);
// Destroys every loop of the list and empties it.
void hvpexDestroyLoops(hvpexLoopList* list);
