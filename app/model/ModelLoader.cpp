/*
 * Turns a file into library bodies and those bodies into viewer nodes. Load picks the reader by
 * extension; each reader notes the body count first, adds its bodies, and hands the range from
 * that count on to BuildScene, so bodies of an earlier load are not built twice. The host then
 * makes its display mesh, which therefore comes after the bodies and their nodes. The scene body
 * list grows with each load, while the model root and the current facets are replaced.
 */
#include "ModelLoader.h"

#include "ILumoScene.h"
#include "hvpexBox.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "lmoBranchNode.h"
#include "lmoNodeProperty.h"
#include "lmoSingleDataLeafNode.h"
#include "lmoSmoothFacets.h"
#include "tvDebugLog.h"
#include "tvModelFileReader.h"
#include "tvModelStrings.h"
#include "tvPathParts.h"
#include "tvStrings.h"
#include "uiMessageSink.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>

namespace {

std::string LowerExtension(const std::string& path) {
    std::string ext = tvGetFileExtension(path);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

int MessageFor(tvModelReadResult r) {
    switch (r) {
    case tvModelReadResult::InvalidData:
        return tvStrInvalidModelData;
    case tvModelReadResult::BadGeometry:
        return tvStrIncorrectGeometry;
    // Failures without a text of their own, such as a file that cannot be opened, share the
    // general message.
    default:
        return tvStrCouldNotLoadModel;
    }
}

} // namespace

bool ModelLoader::Load(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                       tvIModelLoaderHost& host) {
    tvRegisterModelStrings();
    const std::string ext = LowerExtension(path);
    // Taken before any reading, since afterwards the new bodies could not be told from those
    // already in the library.
    const int firstBody = library.GetBodyCount();
    if (ext == "tv") {
        bool ok = LoadModelFile(path, library, scene, host);
        // Runs whatever the result, because a cancelled reading returns false yet leaves bodies
        // that are shown. The STL branch shows nothing on failure and so evaluates on success
        // only.
        EvaluateFacetNeighbourhoods(library, firstBody);
        return ok;
    }
    if (ext == "stl") {
        bool ok = LoadStlFile(path, library, scene, host);
        if (ok) EvaluateFacetNeighbourhoods(library, firstBody);
        return ok;
    }
    // Outside import mode an exchange file falls through to the same message as an unknown
    // extension.
    if ((ext == "tvx" || ext == "tvr") && host.IsImportMode())
        return ImportExchangeFile(path, library, scene, host);
    uiShowMessage(tvStrInvalidFileExtension);
    return false;
}

bool ModelLoader::LoadModelFile(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                                tvIModelLoaderHost& host) {
    const std::time_t start = std::time(nullptr);
    const int firstBody = library.GetBodyCount();
    // Stays empty in batch mode, so the reader has no progress step to call and no way to be
    // cancelled.
    tvModelProgressFn progress;
    if (!host.IsBatchMode())
        progress = [&host](int step, int total) { return host.ReportLoadProgress(step, total); };
    const tvModelReadResult r = tvReadModelFile(path, library, progress);
    // Cancelled is let through here: it gives no message and goes on to the scene, but the last
    // line still returns false for it.
    if (r != tvModelReadResult::Ok && r != tvModelReadResult::Cancelled) {
        uiShowMessage(MessageFor(r));
        return false;
    }
    tvLogElapsed("Document Reading Time", start, std::time(nullptr));
    // A cancelled reading still shows what was read.
    BuildScene(library, scene, true, firstBody, host);
    host.BuildDisplayMesh();
    // Measured from the same start as the reading time, so this figure includes it: 3 s of reading
    // and 2 s of building log as 5 s.
    tvLogElapsed("Batch Objects Creation Time", start, std::time(nullptr));
    return r == tvModelReadResult::Ok;
}

bool ModelLoader::LoadStlFile(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                              tvIModelLoaderHost& host) {
    const int firstBody = library.GetBodyCount();
    hvpexLibBody* body = library.AddBody(0, nullptr, path.c_str(), 1.0);
    if (!body) {
        uiShowMessage(tvStrCouldNotLoadModel);
        return false;
    }
    if (body->GetFacetCount() == 0) {
        uiShowMessage(tvStrIncorrectGeometry);
        return false;
    }
    BuildScene(library, scene, true, firstBody, host);
    host.BuildDisplayMesh();
    return true;
}

bool ModelLoader::ImportExchangeFile(const std::string& path, hvpexLibrary& library, ILumoScene& scene,
                                     tvIModelLoaderHost& host) {
    auto data = std::make_unique<hvpexImpExpData>();
    const int firstBody = library.GetBodyCount();
    if (!library.ImportFile(path.c_str(), data.get())) {
        uiShowMessage(tvStrFailedToOpenFile);
        return false;
    }
    // The import can report success and still add nothing; an unchanged body count is treated as a
    // damaged file.
    if (library.GetBodyCount() == firstBody) {
        uiShowMessage(tvStrFileMightBeCorrupted);
        return false;
    }
    BuildScene(library, scene, false, firstBody, host);
    host.BuildDisplayMesh();
    // Comes last, when the bodies, their nodes and the display mesh exist. The data is freed on
    // return, so the host must not keep the reference.
    host.RestoreImportedAnalysis(*data);
    return true;
}

void ModelLoader::BuildScene(hvpexLibrary& library, ILumoScene& scene, bool buildTopology, int firstBody,
                             tvIModelLoaderHost& host) {
    // Each call starts a new root, so after a second load m_modelRoot leads to the latest bodies
    // only, while m_sceneBodies lists those of both loads.
    m_modelRoot = new lmoBranchNode();
    for (int i = firstBody; i < library.GetBodyCount(); ++i) {
        hvpexLibBody* body = library.GetBody(i);
        // Model and STL bodies get their topology here; the import passes false and its bodies are
        // taken as the library delivered them.
        if (buildTopology) body->BuildTopology();
        hvpexBox box;
        body->GetBoundingBox(box);
        scene.ExpandBoundBox(box.m);
        auto* node = new lmoBranchNode();
        BuildBodyScene(*body, *node, true);
        m_sceneBodies.push_back(body);
        m_modelRoot->PushChild(node);
    }
    scene.AddNode(m_modelRoot, 1);
    host.InitClippingPlane(scene);
}

// With makeNodes it creates a leaf and a new facet buffer under the given node. Without it, it
// refills the buffer of the last body built, and returns untouched if there is none yet.
void ModelLoader::BuildBodyScene(hvpexLibBody& body, lmoBranchNode& node, bool makeNodes) {
    int total = 0;
    // Counted ahead because the buffer is sized once for the whole body; the index below then runs
    // from 0 to total - 1 across the faces.
    for (int f = 0; f < body.GetFaceCount(); ++f)
        total += body.GetFace(f)->GetFacetCount();
    lmoSingleDataLeafNode* leaf = nullptr;
    if (makeNodes) {
        leaf = new lmoSingleDataLeafNode();
        auto* property = new lmoNodeProperty();
        const float grey[4] = {0.67f, 0.67f, 0.67f, 0.0f};
        property->SetColor(grey);
        leaf->SetProperty(property);
        m_currentFacets = new lmoSmoothFacets(total);
        leaf->SetUserData(0);
    } else if (m_currentFacets) {
        m_currentFacets->AllocateMemory(total);
    } else {
        return;
    }
    int index = 0;
    for (int f = 0; f < body.GetFaceCount(); ++f) {
        hvpexLibFace* face = body.GetFace(f);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            hvpexLibFacet* facet = face->GetFacet(k);
            float positions[9], normals[9];
            // The viewer lights the outside: the toolkit's normals point into the material.
            const hvpexVec3& n = facet->Normal();
            // Corner c and axis a go to slot 3 * c + a, so y of the last corner lands in slot 7.
            // The three corners share the facet's one normal, which gives flat shading within a
            // facet.
            for (int c = 0; c < 3; ++c) {
                const hvpexLibVertex* v = facet->GetVertex(c);
                for (int a = 0; a < 3; ++a) {
                    positions[3 * c + a] = static_cast<float>(v->Position()[a]);
                    normals[3 * c + a] = static_cast<float>(-n[a]);
                }
            }
            m_currentFacets->AddData(index++, positions, normals);
        }
    }
    if (makeNodes) {
        leaf->SetData(m_currentFacets);
        node.AddChild(leaf);
    }
}

// Adds the boxes of the bodies from all loads so far to the given scene, which need not be the one
// they were built into.
void ModelLoader::ExpandSceneBounds(ILumoScene& scene) const {
    for (hvpexLibBody* body : m_sceneBodies) {
        hvpexBox box;
        body->GetBoundingBox(box);
        scene.ExpandBoundBox(box.m);
    }
}

void ModelLoader::EvaluateFacetNeighbourhoods(hvpexLibrary& library, int firstBody) {
    for (int i = firstBody; i < library.GetBodyCount(); ++i) {
        hvpexLibBody* body = library.GetBody(i);
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                face->GetFacet(k)->MarkIfFlipped();
        }
    }
}
