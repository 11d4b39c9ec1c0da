#pragma once

#include "lmoBase.h"
#include "lmoBaseState.h"
#include "lmoTypes.h"

#include <cstdint>

class lmoBaseProperty;

// Base of every node: an optional colour property (one reference held), the node's own state
// and a user-data word that the program sets and the multi-node selector hands back.
class lmoBaseNode : public lmoBase {
public:
    ~lmoBaseNode() override;

    // Draws the node unless the state combined with the parent's is hidden; selected nodes in
    // the selection colour, highlighted ones in the highlight colour, others in their property.
    virtual EnumLumoError Draw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* parent);
    // Draws into both colour buffers, so that it shows at once without a swap.
    virtual EnumLumoError DrawToFront(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* parent);
    virtual lmoBaseProperty* GetProperty() const;
    virtual EnumLumoError SetProperty(lmoBaseProperty* property);
    virtual lmoBaseState* GetState();
    virtual std::uint32_t GetUserData() const;
    virtual EnumLumoError SetUserData(std::uint32_t data);
    // The node's geometry; `state` is the combined state, so inherited selection shows.
    virtual EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) = 0;

protected:
    lmoBaseNode();
    lmoBaseNode(const lmoBaseNode& other);
    lmoBaseNode& operator=(const lmoBaseNode& other);

private:
    lmoBaseProperty* m_property = nullptr;
    lmoBaseState m_state;
    std::uint32_t m_userData = 0;
};
