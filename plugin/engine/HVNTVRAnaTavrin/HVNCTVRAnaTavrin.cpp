/*
 * Writes selected CAD geometry to a file, starts the standalone program, and measures thickness on
 * a facet library that the object owns. LoadLibrary or ImportLibrary fills that library, and both
 * assert that none is held yet, so an object takes one of them once; the measuring, saving and
 * statistics methods work on the result. After RunThicknessChecker, PostRunProcess tags facets at
 * edges and computes the model's minimum, maximum and average. The facets' visited flag links
 * these steps: tagging sets it and the statistics leave out facets that carry it.
 */
#include "HVNCTVRAnaTavrin.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "HVNIATVRTavrin.h"
#include "HVNTVRColorBandViewer.h"
#include "HVNTVRDataTck.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRReadGeom.h"
#include "HVNTVRReadTck.h"
#include "HVNTVRWriteTck.h"
#include "cadBody.h"
#include "cadFatal.h"
#include "cadMsgCatalog.h"
#include "cadPart.h"
#include "cadReference.h"
#include "cadSession.h"
#include "cadViewer.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tckItems.h"

CAD_IMPLEMENT_CLASS(HVNCTVRAnaTavrin, cadClassKind::Component, nullptr, "HVNCTVRAnaTavrin")

namespace {

// The toolkit's run settings of the CAD side.
constexpr double kMinThickness = 0.01;
constexpr double kAcceptanceAngle = 75.0;
constexpr double kClearanceDiameter = 2.0;

const char kMethodCatalog[] = "HVNTVRThicknessCheckerDlg";

// The leading number of a text (blanks before it skipped), read without the locale; 0 when there is none.
double LeadingNumber(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    // from_chars stops at the first character that does not fit and leaves value alone on failure:
    // "  2.50mm" gives 2.5, "2,5" gives 2, "abc" gives 0.
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

} // namespace

HVNCTVRAnaTavrin::HVNCTVRAnaTavrin() = default;

HVNCTVRAnaTavrin::~HVNCTVRAnaTavrin() {
    // The members are destroyed only after this body, so the rep still exists while the viewer is
    // told to drop its pointer to it.
    m_legend.reset();
    if (m_viewer && m_resultRep) m_viewer->RemoveRep(m_resultRep.get());
    if (m_viewer && m_framed) m_viewer->Reframe();
}

bool HVNCTVRAnaTavrin::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(HVNITVRAnaTavrin)) return true;
    return cadBaseUnknown::QueryOwnInterface(iid, out);
}

std::string HVNCTVRAnaTavrin::RayMethodText() {
    return cadMsgCatalog::BuildMessage(kMethodCatalog, "Method0", "Ray Method");
}

std::string HVNCTVRAnaTavrin::SphereMethodText() {
    return cadMsgCatalog::BuildMessage(kMethodCatalog, "Method1", "Sphere Method");
}

eMethod HVNCTVRAnaTavrin::MethodOfText(const std::string& text) {
    // The comparison is exact, including case: "ray method" would count as the sphere method.
    return text == RayMethodText() || text == "Ray Method" || text == "Method0" ? eRayMethod : eSphereMethod;
}

// Hands the selection to the part's "HVNTavrin" object as references and lets it write the
// geometry file. In mode 1 the faces are added, in mode 2 the features' faces, and in every mode
// the bodies.
HRESULT HVNCTVRAnaTavrin::Tessellate(const std::string& path, std::vector<cadBody*>& bodies,
                                     std::vector<std::unique_ptr<tckFaceItem>>& faces,
                                     std::vector<std::unique_ptr<tckFeatureItem>>& features,
                                     int& selectionMode, unsigned char& resolutionMode, double& resolution,
                                     double& step, double& sag) {
    cadPart* part = bodies.empty() || !bodies[0] ? nullptr : bodies[0]->GetPart();
    // Without a first body or its part there is nothing to write; this counts as success although
    // no file is made.
    if (!part) return S_OK;
    void* object = nullptr;
    HRESULT rc = part->GetAutomationObject("HVNTavrin", object);
    if (!cadSucceeded(rc) || !object) {
        std::printf(" Problem in the component Creation\n");
        // A call that succeeds but yields no object must not pass as success, so it becomes
        // E_FAIL.
        return cadSucceeded(rc) ? E_FAIL : rc;
    }
    auto* tess = static_cast<HVNIATVRTavrin*>(object);
    tess->ClearBodies();
    tess->ClearFaces();
    if (selectionMode == 1) {
        for (const auto& item : faces) {
            if (!item || !item->face || !item->bodyFeature) continue;
            // A face is referred to by its body feature and index with an empty name; the feature
            // references below use index -1, with a name for a shape feature and none for the
            // body.
            cadRef<cadReference> ref = cadMake<cadReference>(item->bodyFeature.get(), item->face->index, "");
            tess->AddFace(ref.get(), nullptr);
        }
    } else if (selectionMode == 2) {
        for (const auto& item : features) {
            tckFeatureItem* pItem = item.get();
            CAD_ASSERT(pItem);
            // An incomplete feature ends the whole call, whereas an incomplete face above is
            // merely skipped. tess is a raw pointer, so each way out from here on has to release
            // it.
            if (!pItem->shapeFeature || !pItem->bodyFeature) {
                tess->Release();
                return E_FAIL;
            }
            cadRef<cadReference> feature =
                cadMake<cadReference>(pItem->bodyFeature.get(), -1, pItem->shapeFeature->name);
            cadRef<cadReference> body = cadMake<cadReference>(pItem->bodyFeature.get(), -1, "");
            tess->AddFeatureFaces(feature.get(), body.get(), nullptr);
        }
    }
    for (cadBody* body : bodies)
        if (body) tess->AddBody(body, nullptr);
    cadBSTR file = path;
    int result = 0;
    rc = tess->WriteGeometryFile(file, resolutionMode ? 1 : 0, resolution, step, sag, selectionMode, 0,
                                 &result);
    tess->Release();
    return rc;
}

// Walks the text once with two states: inside quotes, and argument started. The text -a "b c"d ""
// gives three arguments: -a, b cd and an empty one. A quote cannot be escaped, and an unclosed one
// takes in the blanks up to the end.
std::vector<std::string> HVNCTVRAnaTavrin::SplitArguments(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, started = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // Kept apart from current being empty, so that a pair of quotes with nothing between
            // them still makes an argument.
            started = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (started) out.push_back(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started) out.push_back(current);
    return out;
}

// Builds the program path from the environment variable and starts it with the options followed by
// the file. S_OK means that the program was started and says nothing of its exit status.
HRESULT HVNCTVRAnaTavrin::LaunchTavrin(const std::string& file, const std::string& options, const int& wait) {
    const char* env = std::getenv("ENV_PEX_CATIA");
    if (!env) {
        HVNTVRGeneralUtils::DisplayErrorMessage(10);
        return E_FAIL;
    }
    std::string program = env;
    HVNTVRGeneralUtils::AddBackSlash(program);
    program += "Executable";
    HVNTVRGeneralUtils::AddBackSlash(program);
    program += "Tavrin";
    // The argument text as the program's command line holds it; no shell reads it.
    const std::string arguments = options + "\"" + file + "\"";
    // The quotes keep a file name with blanks in one piece. Options must end with a blank to stay
    // separate: "-b " and "a b" give -b and a b, while "-b" would give the single argument -ba b.
    std::vector<std::string> argv = SplitArguments(arguments);
    // Inserted after the split, so that blanks in the program's path cannot break it apart.
    argv.insert(argv.begin(), program);
    int exitStatus = 0;
    if (!cadSession::Get().GetLauncher().Start(argv, wait != 0, &exitStatus)) {
        HVNTVRGeneralUtils::DisplayErrorMessage(11);
        return E_FAIL;
    }
    return S_OK;
}

void HVNCTVRAnaTavrin::CreateConnectivity() {
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        pBody->BuildTopology();
    }
}

HRESULT HVNCTVRAnaTavrin::LoadLibrary(const char* path) {
    CAD_ASSERT(!m_library);
    m_library = std::make_unique<hvpexLibrary>();
    // A file that cannot be read whole leaves nothing to measure: the engine keeps an empty library.
    if (!path || !HVNTVRReadGeom::ReadGeomFile(path, m_library.get())) {
        m_library = std::make_unique<hvpexLibrary>();
        return E_FAIL;
    }
    // Topology is built only once the geometry has been read completely.
    CreateConnectivity();
    return S_OK;
}

// Counts the facets of all bodies first, then fills one record per facet in the order body, face,
// facet. No facet id is set in a record here, so its position tells which facet it describes.
HRESULT HVNCTVRAnaTavrin::SaveThicknessCheckerResults(const char* path) {
    CAD_ASSERT(m_library);
    int count = 0;
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        count += pBody->GetFacetCount();
    }
    HVNTVRDataTck data;
    data.GetCommonData().count = count;
    // record moves on without a bounds check, so the bodies' facet counts must add up to the
    // number of facets reached through their faces.
    tvStructTckFacet* record = data.CreateFacets(count);
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        for (int i = 0; i < pBody->GetFaceCount(); ++i) {
            hvpexLibFace* pFace = pBody->GetFace(i);
            CAD_ASSERT(pFace);
            for (int k = 0; k < pFace->GetFacetCount(); ++k) {
                hvpexLibFacet* pFacet = pFace->GetFacet(k);
                CAD_ASSERT(pFacet);
                tvStructTckFacet& r = *record++;
                r.value = pFacet->GetDisplayValue();
                // -1 in both ids marks a facet with no opposite one.
                r.hitFace = r.hitFacet = -1;
                if (hvpexLibFacet* opposite = pFacet->GetOppositeFacet()) {
                    hvpexLibFace* pHitFace = opposite->GetFace();
                    CAD_ASSERT(pHitFace);
                    r.hitFace = pHitFace->Id();
                    r.hitFacet = opposite->Id();
                }
                r.contact = pFacet->GetContactDistance();
                r.edgeFlag = pFacet->GetEdgeFlag();
                r.steepFlag = pFacet->GetSteepFlag();
            }
        }
    }
    return HVNTVRWriteTck::WriteTckFile(path, &data) ? S_OK : E_FAIL;
}

// Needs the library of the matching geometry loaded before. The display mode is applied even after
// a failed read; only the return value tells the two apart.
HRESULT HVNCTVRAnaTavrin::LoadThicknessCheckerResults(const char* path) {
    CAD_ASSERT(m_library);
    const bool read = HVNTVRReadTck::ReadTckFile(path, m_library.get()) != 0;
    hvpexOperationParams params;
    params.contactDisplay = 0;
    m_library->ApplyDisplayMode(&params);
    return read ? S_OK : E_FAIL;
}

// Clears flags and tags along with the results, so that a new run does not inherit the edge
// tagging of the last one.
HRESULT HVNCTVRAnaTavrin::CleanLibrary() {
    m_library->ResetResults();
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        for (int i = 0; i < pBody->GetFaceCount(); ++i) {
            hvpexLibFace* pFace = pBody->GetFace(i);
            CAD_ASSERT(pFace);
            for (int k = 0; k < pFace->GetFacetCount(); ++k) {
                hvpexLibFacet* pFacet = pFace->GetFacet(k);
                CAD_ASSERT(pFacet);
                pFacet->SetVisited(0);
                pFacet->SetTag(0);
            }
        }
    }
    return S_OK;
}

// Measures body by body with the library operation chosen by method. The text parameter is unnamed
// because it is neither read nor set.
HRESULT HVNCTVRAnaTavrin::RunThicknessChecker(eMethod method, std::string&) {
    CAD_ASSERT(m_library);
    CleanLibrary();
    hvpexOperationFn operation = nullptr;
    if (method == eRayMethod) {
        operation = &hvpexLibrary::Op1RayThickness;
    } else if (method == eSphereMethod) {
        operation = &hvpexLibrary::OpSphereThickness;
    } else {
        CAD_ASSERT(0);
    }
    hvpexOperationParams params;
    params.detail = IsDetailOn() ? 1 : 0;
    params.minThickness = kMinThickness;
    params.reservedInt = 0;
    params.contactDisplay = 0;
    params.acceptanceAngle = kAcceptanceAngle;
    params.clearanceDiameter = kClearanceDiameter;
    params.secondTolerance = 0.0;
    HRESULT result = S_OK;
    for (int i = 0; i < m_library->GetBodyCount(); ++i) {
        hvpexLibBody* pBody = m_library->GetBody(i);
        CAD_ASSERT(pBody);
        // If faces 1 and 3 of the body have their scale switch set, selected is {1, 3} and n is 2;
        // with none set, n is 0 and a null list is passed.
        const int d = pBody->GetId();
        // The faces of the analysed selection; none selected measures the whole body.
        std::vector<int> selected;
        if (hvpexLibBody* target = m_library->GetBody(d))
            for (int f = 0; f < target->GetFaceCount(); ++f)
                if (target->GetFace(f)->GetScaleSwitch() != 0) selected.push_back(f);
        const int n = static_cast<int>(selected.size());
        // A non-zero return is a failure; it ends the loop, so later bodies stay unmeasured.
        if (m_library->RunAnalysis(&params, operation, d, n, n ? selected.data() : nullptr, nullptr, 0) !=
            0) {
            result = E_FAIL;
            break;
        }
    }
    // Also reached after a failure, so the display values match whatever was measured.
    m_library->ApplyDisplayMode(&params);
    return result;
}

void HVNCTVRAnaTavrin::ResetFacetFlag() {
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        for (int i = 0; i < pBody->GetFaceCount(); ++i) {
            hvpexLibFace* pFace = pBody->GetFace(i);
            for (int k = 0; k < pFace->GetFacetCount(); ++k)
                pFace->GetFacet(k)->SetVisited(0);
        }
    }
}

// Can be repeated with another threshold without measuring again. Tagging has to come before the
// statistics, which skip the tagged facets.
HRESULT HVNCTVRAnaTavrin::PostRunProcess(unsigned char ignoreEdges, double& threshold,
                                         const std::string& methodText) {
    CAD_ASSERT(m_library);
    // Drops the tags of an earlier call; otherwise facets tagged under a higher threshold would
    // stay out of the statistics.
    ResetFacetFlag();
    // Only the sphere method is filtered at edges. The text is compared with the catalog's, so
    // callers should pass what SphereMethodText() returns.
    if (ignoreEdges && methodText == SphereMethodText()) TagLowThicknessFacetsAtEdges(threshold);
    ComputeMinMaxAvgOnModel();
    GenerateLogFile(methodText);
    return S_OK;
}

bool HVNCTVRAnaTavrin::IsEdgeCandidate(hvpexLibFacet* facet, double threshold, bool revolvedFace) {
    const double v = facet->GetDisplayValue();
    // Both bounds are exclusive: with threshold 1.0 a value of 0.4 passes, while 0 and 1.0 do not.
    // Written as a negation, the test also turns away NaN.
    if (!(v > 0.0 && v < threshold)) return false;
    hvpexLibFacet* opposite = facet->GetOppositeFacet();
    if (!opposite) return false;
    hvpexLibFace* face = facet->GetFace();
    // On such a face without the same-surface flag, a facet counts only if its opposite facet lies
    // in another surface group.
    if (revolvedFace && face->GetSameSurfaceFlag() == 0)
        return face->GetSurfaceGroup() != opposite->GetFace()->GetSurfaceGroup();
    return true;
}

// Marks thin facets on face borders as visited, which takes them out of the model statistics. What
// is tested depends on where the facet was measured: at its centroid or at one of its vertices.
void HVNCTVRAnaTavrin::TagLowThicknessFacetsAtEdges(double threshold) {
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        for (int i = 0; i < pBody->GetFaceCount(); ++i) {
            hvpexLibFace* pFace = pBody->GetFace(i);
            const bool revolved = pFace->GetSurfaceType() == 2;
            for (int k = 0; k < pFace->GetFacetCount(); ++k) {
                hvpexLibFacet* f = pFace->GetFacet(k);
                if (!f || f->IsVisited() || !f->IsOnFaceBorder() || !IsEdgeCandidate(f, threshold, revolved))
                    continue;
                if (f->IsMeasurePointAtCentroid()) {
                    // Measured at the centroid, the facet is tested against its own face only, and
                    // a match spreads to further facets of that face.
                    if (f->HitsFaceSet(pFace)) {
                        f->SetVisited(1);
                        FlagNeighFacet(f, threshold);
                    }
                    continue;
                }
                hvpexLibVertex* vertex = f->GetVertexAtMeasurePoint();
                if (!vertex) continue;
                // Measured at a vertex, the facet is tested against the faces of all facets
                // meeting there, which can include faces across the border. One match is enough,
                // and nothing spreads from here.
                for (int g = 0; g < vertex->IncidentCount(); ++g) {
                    hvpexLibFacet* other = vertex->IncidentFacet(g);
                    if (other && f->HitsFaceSet(other->GetFace())) {
                        f->SetVisited(1);
                        break;
                    }
                }
            }
        }
    }
}

// Looks at every facet of the face, not just adjacent ones, and does not ask for a border
// position, so thin facets inside the face can be tagged too. Facets already visited are passed
// over, so repeated calls for one face do not test them again.
void HVNCTVRAnaTavrin::FlagNeighFacet(hvpexLibFacet* facet, double threshold) {
    hvpexLibFace* face = facet->GetFace();
    const bool revolved = face->GetSurfaceType() == 2;
    for (int k = 0; k < face->GetFacetCount(); ++k) {
        hvpexLibFacet* h = face->GetFacet(k);
        if (h->IsVisited() || !IsEdgeCandidate(h, threshold, revolved)) continue;
        if (h->HitsFaceSet(h->GetFace())) h->SetVisited(1);
    }
}

// Facets weigh equally, whatever their area: values 0, 1, 2 and 6 with the 2 tagged give minimum
// 1, maximum 6 and average 3.5.
void HVNCTVRAnaTavrin::ComputeMinMaxAvgOnModel() {
    m_modelMin = kNoMinimum;
    m_modelMax = kNoMaximum;
    m_modelAvg = 0.0;
    double sum = 0.0;
    long long n = 0;
    for (int b = 0; b < m_library->GetBodyCount(); ++b) {
        hvpexLibBody* pBody = m_library->GetBody(b);
        CAD_ASSERT(pBody);
        for (int i = 0; i < pBody->GetFaceCount(); ++i) {
            hvpexLibFace* pFace = pBody->GetFace(i);
            for (int k = 0; k < pFace->GetFacetCount(); ++k) {
                hvpexLibFacet* f = pFace->GetFacet(k);
                const double v = f->GetDisplayValue();
                // Zero, negative and NaN values are no measurement; tagged and highlighted facets
                // are left out on purpose.
                if (!(v > 0.0) || f->IsVisited() || f->GetHighlight()) continue;
                m_modelMin = std::min(m_modelMin, v);
                m_modelMax = std::max(m_modelMax, v);
                sum += v;
                ++n;
            }
        }
    }
    if (n > 0) m_modelAvg = sum / static_cast<double>(n);
}

HRESULT HVNCTVRAnaTavrin::GetModelMin(double& out) {
    // When the last pass counted no facet, out keeps the caller's value although S_OK is returned;
    // GetModelMax does the same.
    if (m_modelMin != kNoMinimum) out = m_modelMin;
    return S_OK;
}

HRESULT HVNCTVRAnaTavrin::GetModelMax(double& out) {
    if (m_modelMax != kNoMaximum) out = m_modelMax;
    return S_OK;
}

HRESULT HVNCTVRAnaTavrin::GetModelAvg(double& out) {
    // Unlike the minimum and maximum, the average is always written, as 0 when no facet was
    // counted.
    out = m_modelAvg;
    return S_OK;
}

// Exports the library with the given header to a newly named file and starts the standalone
// program on it.
HRESULT HVNCTVRAnaTavrin::LaunchCriticalAnalysis(const hvpexImpExpData& header) {
    CAD_ASSERT(m_library);
    std::string path;
    HVNTVRGeneralUtils::CreateTvrFileName(path);
    // The exporter only reads the header.
    if (!m_library->ExportFile(path.c_str(), const_cast<hvpexImpExpData*>(&header))) {
        HVNTVRGeneralUtils::DisplayErrorMessage(HVNTVRGeneralUtils::GetErrorText(17) + " " + path);
        return E_FAIL;
    }
    // A wait of 0 lets the program run on while the caller continues.
    LaunchTavrin(path, "", 0);
    return S_OK;
}

// Reads library and header from one file, then rebuilds the display values, edge tags and
// statistics from the stored settings. An unreadable file leaves an empty library; a header of the
// wrong kind also gives E_FAIL, but the imported library stays.
HRESULT HVNCTVRAnaTavrin::ImportLibrary(const char* path, hvpexImpExpData& header) {
    CAD_ASSERT(!m_library);
    m_library = std::make_unique<hvpexLibrary>();
    if (!path || !m_library->ImportFile(path, &header)) {
        m_library = std::make_unique<hvpexLibrary>();
        HVNTVRGeneralUtils::DisplayErrorMessage(15);
        return E_FAIL;
    }
    // A header without the thickness checker's record holds no result to show.
    if (!header.tck || std::strcmp(header.main.analysisType, "ThicknessChecker") != 0) {
        HVNTVRGeneralUtils::DisplayErrorMessage(12);
        return E_FAIL;
    }
    hvpexOperationParams params;
    params.contactDisplay = header.tck->method;
    m_library->ApplyDisplayMode(&params);
    if (header.tck->ignoreEdges) {
        // The threshold is a fixed-size field that may be filled to its last character; the extra
        // zeroed byte guarantees the terminator that LeadingNumber relies on.
        char text[sizeof header.tck->threshold + 1] = {};
        std::memcpy(text, header.tck->threshold, sizeof header.tck->threshold);
        TagLowThicknessFacetsAtEdges(LeadingNumber(text));
    }
    // Has to follow the tagging, so that the tagged facets stay out of the figures.
    ComputeMinMaxAvgOnModel();
    return S_OK;
}
