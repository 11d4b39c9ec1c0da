/*
 * Keeps an optional box that can be set, read and grown by merging other boxes into it.
 */
#include "lmoBoundBox.h"

#include <algorithm>

lmoBoundBox::lmoBoundBox() = default;

lmoBoundBox::~lmoBoundBox() = default;

EnumLumoError lmoBoundBox::Set(const double* box) {
    if (!box) {
        m_box.reset();
        return LUMO_OK;
    }
    m_box.emplace();
    std::copy(box, box + 6, m_box->begin());
    return LUMO_OK;
}

EnumLumoError lmoBoundBox::Get(double* box) const {
    if (!box) return LUMO_NULL_ARGUMENT;
    if (!m_box) return LUMO_BOX_NOT_SET;
    std::copy(m_box->begin(), m_box->end(), box);
    return LUMO_OK;
}

// Takes the smaller minimum and larger maximum on each axis: x from 0 to 2 merged with x from -1
// to 1 gives -1 to 2.
EnumLumoError lmoBoundBox::Expand(const double* box) {
    if (!box) return LUMO_NULL_BOX;
    if (!m_box) return Set(box);
    for (size_t i = 0; i < 3; ++i) {
        (*m_box)[i] = std::min((*m_box)[i], box[i]);
        (*m_box)[i + 3] = std::max((*m_box)[i + 3], box[i + 3]);
    }
    return LUMO_OK;
}
