#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cadBaseObject.h"
#include "cadIBodyRequest.h"
#include "cadSolid.h"

class cadPart;

// A shape feature of a body: its alias name and its type ("Pad", "Pocket", "Add", "Remove", ...).
struct cadShapeFeature {
    std::string name;
    std::string type;
};

// A body of a part (a mechanical tool): alias, whether a boolean operation of the part consumes it, its
// shape features in order and its result solid (null when it has none).
class cadBody : public cadBaseObject, public cadIBodyRequest {
    CAD_DECLARE_CLASS()
public:
    cadBody(std::string alias, cadPart* part);

    const std::string& GetAlias() const { return m_name; }
    bool IsBooleanOperand() const { return m_operand; }
    void SetBooleanOperand(bool operand) { m_operand = operand; }
    const std::vector<cadShapeFeature>& GetFeatures() const { return m_features; }
    void AddFeature(cadShapeFeature feature) { m_features.push_back(std::move(feature)); }
    const cadShapeFeature* FindFeature(const std::string& name) const;
    const std::shared_ptr<const cadSolid>& GetSolid() const { return m_solid; }
    void SetSolid(std::shared_ptr<const cadSolid> solid) { m_solid = std::move(solid); }
    // The boolean feature of the part that consumes this body (empty when none).
    const std::string& GetConsumer() const { return m_consumer; }
    void SetConsumer(std::string feature) { m_consumer = std::move(feature); }
    cadPart* GetPart() const { return m_part; }

    HRESULT GetResults(const char* name, std::vector<std::shared_ptr<const cadSolid>>& out) override;

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    cadPart* m_part; // the part owns its bodies
    bool m_operand = false;
    std::string m_consumer;
    std::vector<cadShapeFeature> m_features;
    std::shared_ptr<const cadSolid> m_solid;
};
