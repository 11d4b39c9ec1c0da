/*
 * Holds an optional matrix and applies it around the drawing of whatever lies between Apply and
 * UnApply. Both calls leave GL in modelview mode.
 */
#include "lmoBaseTransform.h"

#include <GL/gl.h>

lmoBaseTransform::lmoBaseTransform() = default;

lmoBaseTransform::lmoBaseTransform(const double matrix[16]) {
    Set(matrix);
}

lmoBaseTransform::lmoBaseTransform(const lmoBaseTransform& other) : lmoBase(other) {
    // A deep copy, so later changes to one transform leave the other alone.
    if (other.m_matrix) m_matrix = std::make_unique<std::array<double, 16>>(*other.m_matrix);
}

lmoBaseTransform& lmoBaseTransform::operator=(const lmoBaseTransform& other) {
    if (this != &other) {
        lmoBase::operator=(other);
        Set(other.m_matrix ? other.m_matrix->data() : nullptr);
    }
    return *this;
}

lmoBaseTransform::~lmoBaseTransform() = default;

EnumLumoError lmoBaseTransform::Set(const double* matrix) {
    if (!matrix) {
        m_matrix.reset();
        return LUMO_OK;
    }
    if (!m_matrix) m_matrix = std::make_unique<std::array<double, 16>>();
    for (int i = 0; i < 16; ++i)
        (*m_matrix)[static_cast<size_t>(i)] = matrix[i];
    return LUMO_OK;
}

EnumLumoError lmoBaseTransform::Get(double* matrix) const {
    if (!matrix) return LUMO_NULL_ARGUMENT;
    // The caller's array is untouched when no matrix is set.
    if (!m_matrix) return LUMO_TRANSFORM_NOT_SET;
    for (int i = 0; i < 16; ++i)
        matrix[i] = (*m_matrix)[static_cast<size_t>(i)];
    return LUMO_OK;
}

EnumLumoError lmoBaseTransform::Apply() {
    glMatrixMode(GL_MODELVIEW);
    // Pushed even without a matrix, so that the pop in UnApply matches, even if Set runs in
    // between.
    glPushMatrix();
    if (m_matrix) glMultMatrixd(m_matrix->data());
    return LUMO_OK;
}

// Call once for each Apply, after the drawing; an extra call would pop a matrix pushed by someone
// else.
EnumLumoError lmoBaseTransform::UnApply() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return LUMO_OK;
}
