/*
 * Counts references; Release returns a local copy, since the object may be gone.
 */
#include "lmoBase.h"

lmoBase::~lmoBase() = default;

int lmoBase::AddRef() {
    return ++m_refCount;
}

int lmoBase::Release() {
    const int count = --m_refCount;
    if (count == 0) delete this;
    return count;
}
