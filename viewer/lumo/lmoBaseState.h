#pragma once

#include "lmoBase.h"
#include "lmoTypes.h"

// One byte of attribute bits (EnumLumoStateAttributes) of a node.
class lmoBaseState : public lmoBase {
public:
    lmoBaseState();
    ~lmoBaseState() override;

    virtual bool GetStateAttribute(EnumLumoStateAttributes attribute) const;
    virtual EnumLumoError SetStateAttribute(EnumLumoStateAttributes attribute, bool on);
    virtual EnumLumoError ToggleStateAttribute(EnumLumoStateAttributes attribute);

    // A new state, owned by the caller: this one with the parent's selected and highlighted
    // bits added. Hidden bits are not inherited.
    lmoBaseState* Combine(const lmoBaseState* parent) const;

    static unsigned char defaultState;

private:
    virtual lmoBaseState* CreateCombined(const lmoBaseState* parent) const;

    unsigned char m_bits;
};
