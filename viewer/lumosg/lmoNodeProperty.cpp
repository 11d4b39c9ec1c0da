/*
 * Stores eight on/off attributes in one byte, one bit per attribute number. Setting goes through
 * reading and toggling, so the range test in ValidBit covers all three.
 */
#include "lmoNodeProperty.h"

// Read once by each constructor: a new value affects properties created later, not existing ones.
unsigned char lmoNodeProperty::defaultAttributes = 255;

namespace {

bool ValidBit(EnumLumoPropertyAttributes attribute) {
    return attribute >= LUMO_PROPERTY_ATTRIBUTE_FIRST && attribute <= LUMO_PROPERTY_ATTRIBUTE_LAST;
}

} // namespace

lmoNodeProperty::lmoNodeProperty() : m_attributes(defaultAttributes) {}

lmoNodeProperty::lmoNodeProperty(unsigned char red, unsigned char green, unsigned char blue,
                                 unsigned char alpha)
    : lmoBaseProperty(red, green, blue, alpha), m_attributes(defaultAttributes) {}

lmoNodeProperty::~lmoNodeProperty() = default;

bool lmoNodeProperty::GetAttribute(EnumLumoPropertyAttributes attribute) const {
    // Attribute 3 tests mask 8. A number outside the range reads as off.
    return ValidBit(attribute) && (m_attributes & (1u << attribute)) != 0;
}

EnumLumoError lmoNodeProperty::SetAttribute(EnumLumoPropertyAttributes attribute, bool on) {
    if (GetAttribute(attribute) != on) ToggleAttribute(attribute);
    return LUMO_OK;
}

EnumLumoError lmoNodeProperty::ToggleAttribute(EnumLumoPropertyAttributes attribute) {
    // Toggling attribute 2 of 255 gives 251; an invalid number changes nothing.
    if (ValidBit(attribute)) m_attributes = static_cast<unsigned char>(m_attributes ^ (1u << attribute));
    return LUMO_OK;
}
