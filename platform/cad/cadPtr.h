#pragma once

#include <cstddef>
#include <utility>

#include "cadBaseUnknown.h"

// Smart interface pointer (the platform's _var): holds one reference and casts on assignment by the
// interface's identifier, reading as null when the object lacks the interface.
template <class I> class cadPtr {
public:
    cadPtr() = default;
    cadPtr(std::nullptr_t) {}
    cadPtr(cadBaseUnknown* object) { Query(object); }
    cadPtr(const cadPtr& other) : m_p(other.m_p) {
        if (m_p) m_p->AddRef();
    }
    cadPtr(cadPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    template <class J> cadPtr(const cadPtr<J>& other) { Query(other.get()); }
    ~cadPtr() { Reset(); }

    cadPtr& operator=(const cadPtr& other) {
        if (this != &other) {
            I* p = other.m_p;
            if (p) p->AddRef();
            Reset();
            m_p = p;
        }
        return *this;
    }
    cadPtr& operator=(cadPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    cadPtr& operator=(cadBaseUnknown* object) {
        cadPtr tmp(object);
        return *this = std::move(tmp);
    }
    template <class J> cadPtr& operator=(const cadPtr<J>& other) { return *this = other.get(); }

    // Takes over a reference that the caller already holds (a new object, a QueryInterface result).
    static cadPtr Adopt(I* p) {
        cadPtr r;
        r.m_p = p;
        return r;
    }

    I* operator->() const { return m_p; }
    I* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool IsNull() const { return m_p == nullptr; }
    void Reset() {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }

private:
    void Query(cadBaseUnknown* object) {
        void* out = nullptr;
        if (object && cadSucceeded(object->QueryInterface(I::ClassId(), &out))) m_p = static_cast<I*>(out);
    }

    I* m_p = nullptr;
};

// Counted pointer to a concrete class (no interface cast): holds one reference.
template <class T> class cadRef {
public:
    cadRef() = default;
    cadRef(T* p) : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    cadRef(const cadRef& other) : cadRef(other.m_p) {}
    cadRef(cadRef&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~cadRef() {
        if (m_p) m_p->Release();
    }
    cadRef& operator=(cadRef other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    static cadRef Adopt(T* p) {
        cadRef r;
        r.m_p = p;
        return r;
    }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Makes a component whose first reference the returned pointer holds.
template <class T, class... Args> cadRef<T> cadMake(Args&&... args) {
    return cadRef<T>::Adopt(new T(std::forward<Args>(args)...));
}
