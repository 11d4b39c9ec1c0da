#pragma once
// Reads a model into a document: a ".tv" model file or an ".stl" file into toolkit bodies, or, in import
// mode, an exchange file with its recorded analysis; then builds the viewer's scene nodes of the bodies.
// One loader per document; it also keeps the body lists of the gap analysis.

#include <string>
#include <vector>

class hvpexImpExpData;
class hvpexLibBody;
class hvpexLibrary;
class ILumoScene;
class lmoBranchNode;
class lmoSmoothFacets;

// What the loader needs of the document being opened and of the application; passed to every load, so
// the loader never reaches for "the active document".
class tvIModelLoaderHost {
public:
    virtual ~tvIModelLoaderHost() = default;
    virtual bool IsImportMode() const = 0;
    virtual bool IsBatchMode() const = 0;
    // The progress step after each face (faces read so far in this opening, the bar's total); false
    // when the user cancelled.
    virtual bool ReportLoadProgress(int step, int total) = 0;
    // The document builds its display mesh from its library.
    virtual void BuildDisplayMesh() = 0;
    // The document's 3D view places its clipping plane for the scene's box.
    virtual void InitClippingPlane(ILumoScene& scene) = 0;
    virtual void RestoreImportedAnalysis(hvpexImpExpData& data) = 0;
};

class ModelLoader {
public:
    ModelLoader() = default;
    ModelLoader(const ModelLoader&) = delete;
    ModelLoader& operator=(const ModelLoader&) = delete;

    // By the path's extension, without regard to case; false after the one message of a failure (none
    // for a cancelled reading).
    bool Load(const std::string& path, hvpexLibrary& library, ILumoScene& scene, tvIModelLoaderHost& host);
    bool LoadModelFile(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                       tvIModelLoaderHost& host);
    bool LoadStlFile(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                     tvIModelLoaderHost& host);
    bool ImportExchangeFile(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                            tvIModelLoaderHost& host);

    // Scene nodes for the library's bodies from `firstBody` on (the bodies this load added).
    void BuildScene(hvpexLibrary& library, ILumoScene& scene, bool buildTopology, int firstBody,
                    tvIModelLoaderHost& host);
    void BuildBodyScene(hvpexLibBody& body, lmoBranchNode& node, bool makeNodes);
    void ExpandSceneBounds(ILumoScene& scene) const;
    static void EvaluateFacetNeighbourhoods(hvpexLibrary& library, int firstBody = 0);

    std::vector<hvpexLibBody*>& GetReferenceBodies() { return m_referenceBodies; }
    std::vector<hvpexLibBody*>& GetCompareBodies() { return m_compareBodies; }
    const std::vector<hvpexLibBody*>& GetSceneBodies() const { return m_sceneBodies; }
    lmoBranchNode* GetModelRoot() const { return m_modelRoot; }

private:
    std::vector<hvpexLibBody*> m_referenceBodies; // observed; the library owns them
    std::vector<hvpexLibBody*> m_compareBodies;
    std::vector<hvpexLibBody*> m_sceneBodies;
    lmoBranchNode* m_modelRoot = nullptr;       // held by the scene
    lmoSmoothFacets* m_currentFacets = nullptr; // held by the body's leaf
};
