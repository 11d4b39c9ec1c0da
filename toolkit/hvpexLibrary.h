#pragma once

#include "hvpexBox.h"
#include "hvpexErrorCode.h"
#include "hvpexLibraryImpl.h"
#include "hvpexOperationParams.h"

class hvpexLibBody;
class hvpexLibFacet;

// The one class through which the program, the tools and the plug-ins use the toolkit: the bodies of one
// analysed model, the analysis runs, the display passes and the nearest-element queries.
class hvpexLibrary {
public:
    hvpexLibrary();
    ~hvpexLibrary();
    hvpexLibrary(const hvpexLibrary&) = delete;
    hvpexLibrary& operator=(const hvpexLibrary&) = delete;

    hvpexLibBody* AddBody(int id, hvpexLibBody* source, const char* file, double scale);
    hvpexLibBody* GetBody(int index) const;
    int GetBodyCount() const;

    // Operation callbacks handed to RunAnalysis.
    static int Op1RayThickness(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int Op5RayThickness(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int OpSphereThickness(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int OpSphereClearance(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int OpSectionThickness(hvpexLibFacet* facet, const hvpexOperationParams* params);

    // 0, 1 cancelled, 3001 no valid grid, -1 bad body or face index.
    int RunAnalysis(const hvpexOperationParams* params, hvpexOperationFn operation, int bodyIndex,
                    int faceCount, const int* faceIndices, const hvpexBox* filter, int reserved);
    // 0, 1 cancelled, 3001 when set B has no facets, or the first non-zero measuring code.
    int RunGapAnalysis(hvpexLibBody** setA, int countA, hvpexLibBody** setB, int countB, double distance);
    // Makes every body's inscribed-sphere grid current; -1 when a body's grid cannot be made or there is
    // none.
    int BuildSphereGrids();

    hvpexProgressFn SetProgressCallback(hvpexProgressFn fn);
    void ApplyUnitScale(hvpexLibBody* body);
    void UndoUnitScale(int withResults, hvpexLibBody* body);
    void ResetResults();
    void ClassifyFacetHits(int mode);

    // Display passes: copy one result value of every facet into its display value.
    void ShowThickness(int highlight);
    void ShowContactDistance(int highlight);
    void ShowThicknessVariation();
    void ShowContactVariation();
    void ShowSectionFacetThickness();
    void ApplyDisplayMode(const hvpexOperationParams* params);

    hvpexLibFacet* FindNearestFacet(const hvpexVec3& point);
    hvpexLibFacet* FindNearestSectionFacet(const hvpexVec3& point);

    hvpexLibraryImpl* GetImpl() const { return m_impl; }

private:
    hvpexLibraryImpl* m_impl;
};
