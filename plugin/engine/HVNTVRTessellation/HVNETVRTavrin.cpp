/*
 * Collects solids and faces of a part over several automation calls and writes them to a geometry
 * file on request. The Add methods resolve what they are given to shared solids and append to
 * m_bodies or m_faces, and WriteGeometryFile passes both lists through HVNTVRTessellator to
 * HVNTVRWriteGeom. Writing does not empty the lists, so a caller that wants a fresh selection has
 * to call the Clear methods first.
 */
#include "HVNETVRTavrin.h"

#include "HVNTVRGeneralUtils.h"
#include "HVNTVRTessellator.h"
#include "HVNTVRWriteGeom.h"
#include "cadBody.h"
#include "cadPart.h"
#include "cadSession.h"
#include "cadDictionary.h"

CAD_IMPLEMENT_CLASS(HVNETVRTavrin, cadClassKind::DataExtension, nullptr, "MechanicalPart")

namespace {
// The flag exists so that the binding runs during static initialisation, before the interface can
// be asked for through the dictionary.
const bool s_bound = [] {
    cadDictionary::Get().Bind(HVNETVRTavrin::MetaObject(), HVNIATVRTavrin::MetaObject(),
                              []() -> cadBaseUnknown* { return new HVNETVRTavrin; });
    return true;
}();
} // namespace

HVNETVRTavrin::HVNETVRTavrin() : cadBaseObject("HVNTavrin") {}
HVNETVRTavrin::~HVNETVRTavrin() = default;

bool HVNETVRTavrin::QueryOwnInterface(const cadIID& iid, void** out) {
    if (CAD_QUERY_OWN(HVNIATVRTavrin)) return true;
    return cadBaseObject::QueryOwnInterface(iid, out);
}

HRESULT HVNETVRTavrin::WriteGeometryFile(cadBSTR& path, int resolutionMode, double resolution, double step,
                                         double sag, int selectionMode, int, int*) {
    // The number is the method's place in the interface, counted from 1. The guard lives until the
    // method returns, so early failures are bracketed by the session's exits as well.
    cadAutomationCall call(HVNIATVRTavrin::ClassName(), 1);
    HVNTVRTessRequest request;
    request.resolutionMode = resolutionMode;
    request.resolution = resolution;
    request.step = step;
    request.sag = sag;
    request.selectionMode = selectionMode;
    // The request holds raw pointers; m_faces keeps the solids alive while the tessellator uses
    // them.
    for (const auto& [solid, index] : m_faces)
        request.faces.emplace_back(solid.get(), index);
    HVNTVRDataGeom data;
    HVNTVRTessellator tessellator;
    const bool tessellated = tessellator.Run(m_bodies, request, data);
    // The file is written even after a failed tessellation, so the bodies that did succeed are in
    // it while the caller still gets E_FAIL.
    m_lastWrite = HVNTVRWriteGeom::WriteGeomFile(path.c_str(), &data);
    // A failed tessellation or write is reported: a file that holds less than asked is no success.
    return tessellated && m_lastWrite ? S_OK : E_FAIL;
}

HRESULT HVNETVRTavrin::AddBody(cadIABase* body, int*) {
    cadAutomationCall call(HVNIATVRTavrin::ClassName(), 2);
    if (!body) return E_FAIL;
    // A body that yields no solid is passed over and still answers S_OK.
    if (auto solid = HVNTVRGeneralUtils::GetBodyFromRequest(body)) m_bodies.push_back(solid);
    return S_OK;
}

HRESULT HVNETVRTavrin::ClearBodies() {
    cadAutomationCall call(HVNIATVRTavrin::ClassName(), 3);
    m_bodies.clear();
    return S_OK;
}

HRESULT HVNETVRTavrin::AddFace(cadIAReference* face, int*) {
    cadAutomationCall call(HVNIATVRTavrin::ClassName(), 4);
    cadBody* body = nullptr;
    int index = -1;
    std::string feature;
    if (!face || !cadSucceeded(face->Resolve(body, index, feature)) || index < 0) return E_FAIL;
    auto solid = HVNTVRGeneralUtils::GetBodyFromRequest(body);
    if (!solid || index >= solid->GetFaceCount()) return E_FAIL;
    // Adding a face twice stores it twice, which has no effect on the result: the tessellator
    // merely sets a flag for a match.
    m_faces.emplace_back(solid, index);
    return S_OK;
}

HRESULT HVNETVRTavrin::AddFeatureFaces(cadIAReference* feature, cadIAReference* body, int*) {
    cadAutomationCall call(HVNIATVRTavrin::ClassName(), 5);
    cadBody* featureBody = nullptr;
    cadBody* resultBody = nullptr;
    int index = -1;
    std::string name, unused;
    if (!feature || !body || !cadSucceeded(feature->Resolve(featureBody, index, name)) || name.empty())
        return E_FAIL;
    if (!cadSucceeded(body->Resolve(resultBody, index, unused)) || !resultBody) return E_FAIL;
    const cadShapeFeature* f = featureBody ? featureBody->FindFeature(name) : nullptr;
    auto solid = HVNTVRGeneralUtils::GetBodyFromRequest(resultBody);
    if (!f || !solid) return E_FAIL;
    // Example: a body consumed by "Remove.1" holds "Pad.2". A result face generated by "Pad.2" is
    // taken when the name asked for is "Remove.1", since its tool body's consumer has that name,
    // although the generating feature does not.
    const bool boolean = f->type == "Add" || f->type == "Remove" || f->type == "Assemble";
    cadPart* part = resultBody->GetPart();
    for (int i = 0; i < solid->GetFaceCount(); ++i) {
        // A face without a generating feature cannot be traced to a body and is left out, without
        // failing the call.
        const std::string& gen = solid->GetFace(i).generatingFeature;
        if (gen.empty()) continue;
        // The body (mechanical tool) that holds the generating feature; an operand body before the result.
        cadBody* tool = nullptr;
        for (int b = 0; b < part->GetBodyCount() && !tool; ++b)
            if (part->GetBody(b) != resultBody && part->GetBody(b)->FindFeature(gen)) tool = part->GetBody(b);
        if (!tool && resultBody->FindFeature(gen)) tool = resultBody;
        if (!tool) return E_FAIL;
        // A boolean's faces are those of the tool body it consumes.
        const bool take = boolean ? tool->GetConsumer() == name : gen == name;
        if (take) m_faces.emplace_back(solid, i);
    }
    return S_OK;
}

HRESULT HVNETVRTavrin::ClearFaces() {
    cadAutomationCall call(HVNIATVRTavrin::ClassName(), 6);
    m_faces.clear();
    return S_OK;
}
