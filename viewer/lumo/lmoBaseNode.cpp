/*
 * Decides whether and in which colour a node is drawn, leaving the geometry to OnDraw. Draw merges
 * the node's state with its parent's, picks a property from the result and lets that property set
 * the colour and call OnDraw back. The node keeps one reference on its property from SetProperty
 * or copying until replacement or destruction.
 */
#include "lmoBaseNode.h"

#include "lmoBaseProperty.h"

#include <GL/gl.h>

#include <memory>

lmoBaseNode::lmoBaseNode() = default;

lmoBaseNode::lmoBaseNode(const lmoBaseNode& other)
    : lmoBase(other), m_property(other.m_property), m_state(other.m_state), m_userData(other.m_userData) {
    // The copy shares the property, and its destructor will release it, so it needs a reference of
    // its own.
    if (m_property) m_property->AddRef();
}

lmoBaseNode& lmoBaseNode::operator=(const lmoBaseNode& other) {
    if (this != &other) {
        lmoBase::operator=(other);
        SetProperty(other.m_property);
        m_state = other.m_state;
        m_userData = other.m_userData;
    }
    return *this;
}

lmoBaseNode::~lmoBaseNode() {
    if (m_property) m_property->Release();
}

EnumLumoError lmoBaseNode::Draw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* parent) {
    // Combine allocates a new state for this call, which is freed on return, so OnDraw must not
    // keep the pointer.
    const std::unique_ptr<lmoBaseState> state(m_state.Combine(parent));
    if (state->GetStateAttribute(LUMO_STATE_HIDDEN) || state->GetStateAttribute(LUMO_STATE_HIDDEN_TOO))
        return LUMO_OK;
    lmoBaseProperty* drawer = nullptr;
    // Selection is tested first, so a node both selected and highlighted shows the selection
    // colour.
    if (state->GetStateAttribute(LUMO_STATE_SELECTED))
        drawer = lmoBaseProperty::defaultSelectedProperty;
    else if (state->GetStateAttribute(LUMO_STATE_HIGHLIGHTED))
        drawer = lmoBaseProperty::defaultHighlightedProperty;
    else
        drawer = m_property;
    // Without a property the geometry takes whatever colour is current in GL.
    if (drawer)
        drawer->DrawNode(this, mode, mask, state.get());
    else
        OnDraw(mode, mask, state.get());
    return LUMO_OK;
}

EnumLumoError lmoBaseNode::DrawToFront(EnumLumoDrawWhat mode, unsigned char mask,
                                       const lmoBaseState* parent) {
    GLint previous = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &previous);
    glDrawBuffer(GL_FRONT_AND_BACK);
    Draw(mode, mask, parent);
    glDrawBuffer(static_cast<GLenum>(previous));
    return LUMO_OK;
}

lmoBaseProperty* lmoBaseNode::GetProperty() const {
    return m_property;
}

// Null just drops the held reference. The old property is deleted here if this node was its last
// holder.
EnumLumoError lmoBaseNode::SetProperty(lmoBaseProperty* property) {
    if (property == m_property) return LUMO_OK;
    if (property) property->AddRef();
    if (m_property) m_property->Release();
    m_property = property;
    return LUMO_OK;
}

// Points to a member that lives as long as the node. It must not be reference-counted: a Release
// back to 0 would delete part of the node.
lmoBaseState* lmoBaseNode::GetState() {
    return &m_state;
}

std::uint32_t lmoBaseNode::GetUserData() const {
    return m_userData;
}

EnumLumoError lmoBaseNode::SetUserData(std::uint32_t data) {
    m_userData = data;
    return LUMO_OK;
}
