/*
 * Keeps a node's attributes as single bits, and builds the merged state that a node is drawn with.
 */
#include "lmoBaseState.h"

// Read by the constructor, so changing it affects states made afterwards, not existing ones.
unsigned char lmoBaseState::defaultState = 0;

namespace {

// Keeps the shifts within the byte: an attribute outside 0 to 7 reads as false and toggles
// nothing.
bool ValidBit(EnumLumoStateAttributes attribute) {
    return attribute >= 0 && attribute < 8;
}

} // namespace

lmoBaseState::lmoBaseState() : m_bits(defaultState) {}

lmoBaseState::~lmoBaseState() = default;

bool lmoBaseState::GetStateAttribute(EnumLumoStateAttributes attribute) const {
    return ValidBit(attribute) && (m_bits & (1u << attribute)) != 0;
}

EnumLumoError lmoBaseState::SetStateAttribute(EnumLumoStateAttributes attribute, bool on) {
    if (GetStateAttribute(attribute) != on) ToggleStateAttribute(attribute);
    return LUMO_OK;
}

EnumLumoError lmoBaseState::ToggleStateAttribute(EnumLumoStateAttributes attribute) {
    if (ValidBit(attribute)) m_bits = static_cast<unsigned char>(m_bits ^ (1u << attribute));
    return LUMO_OK;
}

lmoBaseState* lmoBaseState::Combine(const lmoBaseState* parent) const {
    return CreateCombined(parent);
}

lmoBaseState* lmoBaseState::CreateCombined(const lmoBaseState* parent) const {
    // The copy starts with a count of 0, so the caller deletes it directly. With a null parent it
    // stays a plain copy.
    auto* combined = new lmoBaseState(*this);
    if (parent) {
        constexpr unsigned inherited = (1u << LUMO_STATE_SELECTED) | (1u << LUMO_STATE_HIGHLIGHTED);
        combined->m_bits = static_cast<unsigned char>(combined->m_bits | (parent->m_bits & inherited));
    }
    return combined;
}
