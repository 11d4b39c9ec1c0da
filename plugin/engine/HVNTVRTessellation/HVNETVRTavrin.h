#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HVNIATVRTavrin.h"
#include "cadBaseObject.h"
#include "cadSolid.h"

class cadBody;

// The part's tessellation object (an automation base object): a data extension of "MechanicalPart" answering
// HVNIATVRTavrin. Keeps the bodies and faces to tessellate until they are cleared.
class HVNETVRTavrin : public cadBaseObject, public HVNIATVRTavrin {
    CAD_DECLARE_CLASS()
public:
    HVNETVRTavrin();
    ~HVNETVRTavrin() override;

    HRESULT WriteGeometryFile(cadBSTR& path, int resolutionMode, double resolution, double step, double sag,
                              int selectionMode, int reserved, int* result) override;
    HRESULT AddBody(cadIABase* body, int* result) override;
    HRESULT ClearBodies() override;
    HRESULT AddFace(cadIAReference* face, int* result) override;
    HRESULT AddFeatureFaces(cadIAReference* feature, cadIAReference* body, int* result) override;
    HRESULT ClearFaces() override;

    // The writer's answer of the last WriteGeometryFile: 1 written, 0 failed.
    int GetLastWriteResult() const { return m_lastWrite; }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    std::vector<std::shared_ptr<const cadSolid>> m_bodies;
    std::vector<std::pair<std::shared_ptr<const cadSolid>, int>> m_faces;
    int m_lastWrite = 0;
};
