#pragma once

#include "lmoBaseProperty.h"

// Bit numbers 0 .. 7 of a node property's attribute byte.
enum EnumLumoPropertyAttributes : int {
    LUMO_PROPERTY_ATTRIBUTE_FIRST = 0,
    LUMO_PROPERTY_ATTRIBUTE_LAST = 7,
};

// A colour property with a byte of attribute bits. No drawing code reads the bits.
class lmoNodeProperty : public lmoBaseProperty {
public:
    lmoNodeProperty();
    lmoNodeProperty(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
    ~lmoNodeProperty() override;

    bool GetAttribute(EnumLumoPropertyAttributes attribute) const;
    EnumLumoError SetAttribute(EnumLumoPropertyAttributes attribute, bool on);
    EnumLumoError ToggleAttribute(EnumLumoPropertyAttributes attribute);

    // All bits set.
    static unsigned char defaultAttributes;

private:
    unsigned char m_attributes;
};
