#pragma once

#include <string>
#include <vector>

#include "cadBody.h"
#include "cadBaseObject.h"
#include "cadPtr.h"
#include "cadSpecObject.h"

class cadDocument;

// A datum point of the part, and a 3D text annotation anchored on one, in the plane through it with the
// normal given.
struct cadDatumPoint {
    std::string name;
    double xyz[3] = {0.0, 0.0, 0.0};
};
struct cadTextAnnotation {
    std::string name;
    std::string text;
    int datum = 0; // position of its datum point, from 1
    double normal[3] = {0.0, 0.0, 1.0};
};

// The part of a part document: its bodies in order. Late type "MechanicalPart", whose automation objects
// (extensions bound by alias) plug-ins provide.
class cadPart : public cadBaseObject {
    CAD_DECLARE_CLASS()
public:
    explicit cadPart(cadDocument* document);
    ~cadPart() override;

    // A new body, appended; the part owns it.
    cadBody* AddBody(const std::string& alias);
    int GetBodyCount() const { return static_cast<int>(m_bodies.size()); }
    cadBody* GetBody(int i) const { return i >= 0 && i < GetBodyCount() ? m_bodies[i].get() : nullptr; }
    cadBody* FindBody(const std::string& alias) const;
    cadDocument* GetDocument() const { return m_document; }

    // The automation object with that alias (an extension of the part): S_OK with out pointing to the
    // alias's interface and holding one reference.
    HRESULT GetAutomationObject(const std::string& alias, void*& out);

    HRESULT GetItem(const cadBSTR& name, cadIABase*& out) override;

    // Datum points and text annotations, kept with the part document. AddDatumPoint returns the new
    // point's position (from 1); AddAnnotation returns E_FAIL for a position that holds no point.
    int AddDatumPoint(const double xyz[3]);
    HRESULT AddAnnotation(int datum, const std::string& text, const double normal[3],
                          const std::string& name);
    const std::vector<cadDatumPoint>& GetDatumPoints() const { return m_points; }
    const std::vector<cadTextAnnotation>& GetAnnotations() const { return m_annotations; }
    void RestoreDatumPoint(cadDatumPoint point) { m_points.push_back(std::move(point)); }
    void RestoreAnnotation(cadTextAnnotation annotation) { m_annotations.push_back(std::move(annotation)); }

    // Links of feature attributes to the part's geometry: a body, one of its faces (by its index in the
    // solid) or one of its shape features. They stay valid across saving and reopening, as bodies keep
    // their order.
    static constexpr const char* kGeometryContainer = "Part";
    cadSpecLink LinkTo(const cadBody* body) const;
    cadSpecLink LinkToFace(const cadBody* body, int faceIndex) const;
    cadSpecLink LinkToFeature(const cadBody* body, const std::string& feature) const;
    // The body of a geometry link; null for another link or a body that is gone.
    cadBody* ResolveBody(const cadSpecLink& link) const;
    // The face of a face link; null when the body has no solid (or no such face) or the link is another.
    const cadFace* ResolveFace(const cadSpecLink& link) const;
    // The shape feature's name of a feature link; empty for another link.
    static std::string FeatureName(const cadSpecLink& link);

private:
    cadDocument* m_document; // the document owns its part
    std::vector<cadRef<cadBody>> m_bodies;
    std::vector<cadDatumPoint> m_points;
    std::vector<cadTextAnnotation> m_annotations;
};
