#pragma once

#include <string>

#include "cadBody.h"
#include "cadIAReference.h"
#include "cadPtr.h"

// A reference to a face (by index) or to a shape feature of a body.
class cadReference : public cadIAReference {
    CAD_DECLARE_CLASS()
public:
    cadReference(cadBody* body, int faceIndex, std::string feature);
    HRESULT Resolve(cadBody*& body, int& faceIndex, std::string& feature) override;

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    cadRef<cadBody> m_body;
    int m_faceIndex;
    std::string m_feature;
};
