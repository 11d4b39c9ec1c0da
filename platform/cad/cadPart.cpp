/*
 * Holds a part's bodies, datum points and annotations, and turns links to its geometry into text
 * form and back. A link carries the body's position from 1 as its id, and a sub text with a prefix
 * for a face or feature. The LinkTo methods write this form and the Resolve methods and
 * FeatureName read it, so both sides must change together. Saved links depend on the order of the
 * bodies.
 */
#include "cadPart.h"

#include <charconv>
#include <cstring>

#include "cadDictionary.h"

CAD_IMPLEMENT_CLASS(cadPart, cadClassKind::Component, nullptr, "MechanicalPart")

cadPart::cadPart(cadDocument* document) : cadBaseObject("Part1"), m_document(document) {}

cadPart::~cadPart() = default;

cadBody* cadPart::AddBody(const std::string& alias) {
    m_bodies.push_back(cadMake<cadBody>(alias, this));
    return m_bodies.back().get();
}

// When bodies share an alias, the first one added is found.
cadBody* cadPart::FindBody(const std::string& alias) const {
    for (const cadRef<cadBody>& b : m_bodies)
        if (b->GetAlias() == alias) return b.get();
    return nullptr;
}

// The alias leads to an interface and its identifier to the object, so the caller must cast out to
// that interface.
HRESULT cadPart::GetAutomationObject(const std::string& alias, void*& out) {
    out = nullptr;
    const cadMetaClass* itf = cadDictionary::Get().FindInterfaceByAlias(alias);
    if (!itf) return E_FAIL;
    return QueryInterface(itf->GetIID(), &out);
}

HRESULT cadPart::GetItem(const cadBSTR& name, cadIABase*& out) {
    out = FindBody(name);
    if (!out) return E_FAIL;
    // This reference belongs to the caller, who must release it; the part keeps its own.
    out->AddRef();
    return S_OK;
}

namespace {
constexpr const char* kFacePrefix = "Face:";
constexpr const char* kFeaturePrefix = "Feature:";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

cadSpecLink cadPart::LinkTo(const cadBody* body) const {
    // The first body gets id 1, and ResolveBody subtracts 1 again.
    for (int i = 0; i < GetBodyCount(); ++i)
        if (m_bodies[i].get() == body) return {kGeometryContainer, i + 1, {}};
    return {};
}

cadSpecLink cadPart::LinkToFace(const cadBody* body, int faceIndex) const {
    cadSpecLink link = LinkTo(body);
    // Only a body found in this part gets a sub text, such as "Face:3" for index 3.
    if (link.id > 0) link.sub = kFacePrefix + std::to_string(faceIndex);
    return link;
}

cadSpecLink cadPart::LinkToFeature(const cadBody* body, const std::string& feature) const {
    cadSpecLink link = LinkTo(body);
    if (link.id > 0) link.sub = kFeaturePrefix + feature;
    return link;
}

cadBody* cadPart::ResolveBody(const cadSpecLink& link) const {
    // GetBody checks the range, so id 0 asks for -1 and gives null.
    return link.container == kGeometryContainer ? GetBody(link.id - 1) : nullptr;
}

const cadFace* cadPart::ResolveFace(const cadSpecLink& link) const {
    cadBody* body = ResolveBody(link);
    if (!body || !body->GetSolid() || !StartsWith(link.sub, kFacePrefix)) return nullptr;
    const char* from = link.sub.c_str() + std::strlen(kFacePrefix);
    const char* end = link.sub.c_str() + link.sub.size();
    int index = -1;
    auto r = std::from_chars(from, end, index);
    // The whole rest must be a number: "Face:12" gives 12, while "Face:" and "Face:12x" give null.
    if (r.ec != std::errc() || r.ptr != end) return nullptr;
    const cadSolid& solid = *body->GetSolid();
    // Matches the index each face carries, not its position in the solid.
    for (int i = 0; i < solid.GetFaceCount(); ++i)
        if (solid.GetFace(i).index == index) return &solid.GetFace(i);
    return nullptr;
}

// Reads only the link's text and does not check that the body or feature exists.
std::string cadPart::FeatureName(const cadSpecLink& link) {
    if (link.container != kGeometryContainer || !StartsWith(link.sub, kFeaturePrefix)) return {};
    return link.sub.substr(std::strlen(kFeaturePrefix));
}

int cadPart::AddDatumPoint(const double xyz[3]) {
    cadDatumPoint p;
    // With two points present, the new one is "Point.3" and 3 is returned.
    p.name = "Point." + std::to_string(m_points.size() + 1);
    for (int i = 0; i < 3; ++i)
        p.xyz[i] = xyz[i];
    m_points.push_back(std::move(p));
    return static_cast<int>(m_points.size());
}

HRESULT cadPart::AddAnnotation(int datum, const std::string& text, const double normal[3],
                               const std::string& name) {
    // With two points, 1 and 2 are accepted. Annotations keep this position, so removing or
    // reordering points would move them to other anchors.
    if (datum < 1 || datum > static_cast<int>(m_points.size())) return E_FAIL;
    cadTextAnnotation a;
    a.name = name;
    a.text = text;
    a.datum = datum;
    for (int i = 0; i < 3; ++i)
        a.normal[i] = normal[i];
    m_annotations.push_back(std::move(a));
    return S_OK;
}
