#pragma once

#include <cstddef>
#include <string>

#include "hvpexBox.h"
#include "hvpexErrorCode.h"
#include "hvpexOperation.h"
#include "hvpexOperationParams.h"
#include "hvpexVec3.h"

class hvpexLibBody;
class hvpexLibFacet;
class hvpexEdge;
class hvpexImpExpData;
class hvpexLibraryImpl;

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

    // Result snapshots: Store keeps one of the type and resets every facet; Restore writes the first kept
    // one of the type back (re-cutting with the plane for section types) and drops it.
    int StoreResults(int type);
    int RestoreResults(int type, const hvpexVec3* point, const hvpexVec3* normal, double size);
    int HasResults(int type) const;
    hvpexLibFacet* FindNearestSectionFacet(const hvpexVec3& point);

    // Sections (hvpexLibrarySections.cpp): 0, 1005 when the plane misses every body, or the first non-zero
    // code. The bodies' current grids are cut: BuildSphereGrids first.
    int RunSection2D(const hvpexVec3& point, const hvpexVec3& normal, double size, int circleMethod,
                     hvpexProgressFn progress);
    int RunSection3D(const hvpexVec3& point, const hvpexVec3& normal, double meshSize,
                     hvpexProgressFn progress);
    // Section-edge display passes.
    void ShowSectionEdgeThickness();
    void ShowSectionContactDistance();
    void ApplySectionDisplayMode(int flag, hvpexOperationFn operation);
    // Every section edge: contact distance := distance from its midpoint to its measuring point.
    void ComputeSectionEdgeOffsets();
    hvpexEdge* FindNearestSectionEdge(const hvpexVec3& point);

    // Exchange file (hvpexLibraryFiles.cpp): 1 on success, 0 when the file cannot be opened, written or read
    // as an exchange file.
    int ExportFile(const char* path, hvpexImpExpData* data);
    int ImportFile(const char* path, hvpexImpExpData* data);
    // The CAD-system text of an exchange file, always terminated within size bytes.
    int ReadFileInfo(const char* path, char* out, size_t size);
    int ReadFileInfo(const char* path, std::string& out);

    hvpexLibraryImpl* GetImpl() const { return m_impl; }

private:
    hvpexLibraryImpl* m_impl;
};
