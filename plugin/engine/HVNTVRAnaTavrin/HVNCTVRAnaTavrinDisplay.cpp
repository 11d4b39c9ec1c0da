// The coloured result rep of the engine and its legend.
#include <cmath>
#include <map>

#include "HVNCTVRAnaTavrin.h"
#include "HVNTVRColorBand.h"
#include "HVNTVRColorBandViewer.h"
#include "HVNTVRColorManager.h"
#include "HVNTVRGeneralUtils.h"
#include "cadFatal.h"
#include "cadViewer.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"

namespace {

// The facets of one face that share a colour: their vertex ids (three per facet) and unit normals.
struct ColorGroup {
    std::vector<int> vertices;
    std::vector<hvpexVec3> normals;
};

// Builds one drawable piece from a colour group, welding corners that share a vertex id. Facets
// with ids 7, 8, 9 and 9, 8, 12 give four points, the indices 0, 1, 2, 2, 1, 3 and the triangles
// 0, 2, 1 and 2, 3, 1.
cad3DFaceGP MakeFaceGP(hvpexLibBody* body, long color, const ColorGroup& group) {
    cad3DFaceGP gp;
    std::map<int, int> pointOf; // vertex id -> point index, in order of first use
    std::vector<int> indices;
    for (size_t i = 0; i < group.vertices.size(); ++i) {
        const int id = group.vertices[i];
        // The size is taken before the insertion, so a new id gets the next free index, from 0 up.
        // A known id leaves the map unchanged and returns its earlier index.
        auto [it, added] = pointOf.emplace(id, static_cast<int>(pointOf.size()));
        if (added) {
            hvpexVec3 p;
            body->GetVertex(id)->GetPosition(p);
            // Three corners belong to one normal, hence i / 3. A shared vertex keeps the normal of
            // the facet that used it first, so points and normals stay parallel arrays.
            const hvpexVec3& n = group.normals[i / 3];
            gp.points.insert(gp.points.end(), {float(p.x), float(p.y), float(p.z)});
            // The negated normal goes with the swapped winding of the triangles below; both must
            // change together, or shading and front side disagree.
            gp.normals.insert(gp.normals.end(), {float(-n.x), float(-n.y), float(-n.z)});
        }
        indices.push_back(it->second);
    }
    // The toolkit's facets face into the material; shown, they face out.
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        gp.triangles.insert(gp.triangles.end(), {indices[t], indices[t + 2], indices[t + 1]});
    // Red sits in the lowest byte: 0xFF8040 becomes red 64, green 128, blue 255.
    gp.attribute = {int(color & 0xff), int(color >> 8 & 0xff), int(color >> 16 & 0xff), 255}; // opaque
    return gp;
}

} // namespace

HRESULT HVNCTVRAnaTavrin::DisplayModel(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                                       Manipulators& manipulators) {
    return Display(band, manager, owner, manipulators, false);
}

HRESULT HVNCTVRAnaTavrin::DisplayModelOnImport(HVNTVRColorBand* band, HVNTVRColorManager* manager,
                                               cadCommand* owner, Manipulators& manipulators) {
    return Display(band, manager, owner, manipulators, true);
}

long HVNCTVRAnaTavrin::GetFacetColor(HVNTVRColorBand* band, HVNTVRColorManager* manager,
                                     hvpexLibFacet* facet) const {
    const double v = facet->GetDisplayValue();
    // Values of zero or below are status codes or unmeasured facets, and visited or highlighted
    // facets were left out of the result. Display repeats these conditions when it hands over
    // areas, so keep them in step.
    if (v <= 0.0 || facet->IsVisited() || facet->GetHighlight()) return kNoValueColor;
    long colors[3];
    manager->CalculateTriangleColor(band->GetDiscreteValue(v), colors);
    return colors[0];
}

// Prefers the colours that came with an imported result and otherwise colours the facet as
// GetFacetColor does.
long HVNCTVRAnaTavrin::GetFacetColorOnImport(HVNTVRColorBand* band, HVNTVRColorManager* manager,
                                             hvpexLibFacet* facet) const {
    const double v = facet->GetDisplayValue();
    if (v <= 0.0 || facet->IsVisited() || facet->GetHighlight()) return kNoValueColor;
    const int k = band->CalculateInterval(v);
    // With five imported intervals, k = 4 is the last that takes an imported colour; k = 5, or -1,
    // falls back to the manager's own calculation.
    if (k == -1 || k >= manager->GetNumImportedIntervals()) return GetFacetColor(band, manager, facet);
    unsigned long color = 0;
    manager->GetBandColor(k, color);
    return static_cast<long>(color);
}

// Entries 0 to 2 receive the minima and 3 to 5 the maxima over all bodies. The inverted start
// values give way to the first body's box; a library without bodies leaves them as they are.
void HVNCTVRAnaTavrin::GetMaxBoundingBox(double box[6]) const {
    for (int i = 0; i < 3; ++i) {
        box[i] = 1e10;
        box[i + 3] = -1e10;
    }
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexBox bodyBox;
        m_library->GetBody(b)->GetBoundingBox(bodyBox);
        for (int i = 0; i < 3; ++i) {
            box[i] = std::min(box[i], bodyBox.Min(i));
            box[i + 3] = std::max(box[i + 3], bodyBox.Max(i));
        }
    }
}

// Rebuilds the rep from the library and passes the measured areas to the band, then shows rep and
// legend. The band has to be filled before the legend is drawn, because the legend reads its area
// totals from it.
HRESULT HVNCTVRAnaTavrin::Display(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                                  Manipulators& manipulators, bool onImport) {
    // The viewer holds a plain pointer, so the old rep must leave it before being destroyed. This
    // is still the viewer of the previous display; the current one is fetched further down.
    if (m_viewer && m_resultRep) m_viewer->RemoveRep(m_resultRep.get());
    m_resultRep.reset();
    // Checked after the removal, so a failed call also takes the old result off the screen.
    if (!band || !manager) return E_FAIL;
    CAD_ASSERT(m_library);
    m_viewer = HVNTVRGeneralUtils::GetCurrentViewer();
    m_resultRep = std::make_unique<cad3DCustomRep>();

    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        for (int i = 0; i < pBody->GetFaceCount(); ++i) {
            hvpexLibFace* pFace = pBody->GetFace(i);
            CAD_ASSERT(pFace);
            // One group per colour and face, as a drawn piece carries a single colour.
            std::map<long, ColorGroup> groups; // ascending packed colour
            const int selection = pFace->GetScaleSwitch();
            for (int k = 0; k < pFace->GetFacetCount(); ++k) {
                hvpexLibFacet* pFacet = pFace->GetFacet(k);
                CAD_ASSERT(pFacet);
                const long color = onImport ? GetFacetColorOnImport(band, manager, pFacet)
                                            : GetFacetColor(band, manager, pFacet);
                ColorGroup& group = groups[color];
                for (int c = 0; c < 3; ++c)
                    group.vertices.push_back(pFacet->GetVertex(c)->GetId());
                group.normals.push_back(pFacet->Normal());
                const double v = pFacet->GetDisplayValue();
                // Only facets with a usable thickness count towards the legend's area shares.
                if (v > 0.0 && !pFacet->IsVisited() && !pFacet->GetHighlight()) {
                    double p[3][3];
                    for (int c = 0; c < 3; ++c) {
                        const hvpexVec3& q = pFacet->GetVertex(c)->Position();
                        p[c][0] = q.x;
                        p[c][1] = q.y;
                        p[c][2] = q.z;
                    }
                    band->SetArea(HVNTVRGeneralUtils::GetArea(p[0], p[1], p[2]), v,
                                  static_cast<unsigned char>(selection != 0));
                }
            }
            for (const auto& [color, group] : groups)
                m_resultRep->AddGP(MakeFaceGP(pBody, color, group));
        }
    }

    double box[6];
    GetMaxBoundingBox(box);
    const std::array<float, 3> centre = {float((box[0] + box[3]) / 2), float((box[1] + box[4]) / 2),
                                         float((box[2] + box[5]) / 2)};
    // Half the box diagonal, so the sphere encloses every corner: a box of 40 by 30 by 3 gives
    // about 25.04.
    const float radius = float(std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]) / 2);
    m_resultRep->SetBoundingSphere(centre, radius);
    // Without a viewer the rep and the band's areas are still complete, but no legend is made and
    // no manipulators are added.
    if (!m_viewer) return S_OK;

    m_viewer->AddRep(m_resultRep.get());
    if (!m_legend) m_legend = std::make_unique<HVNTVRColorBandViewer>(m_viewer);
    // The "no value" markers of a model without measured facets appear as 0 in the legend.
    const double minimum = m_modelMin == kNoMinimum ? 0.0 : m_modelMin;
    const double maximum = m_modelMax == kNoMaximum ? 0.0 : m_modelMax;
    const HRESULT rc = m_legend->Display(band, manager, owner, minimum, maximum, manipulators, onImport);
    // Fits the view once; later redisplays keep the view as the user has turned it.
    if (!m_framed) {
        m_viewer->Frame(centre, radius);
        m_framed = true;
    }
    m_viewer->Draw();
    return rc;
}
