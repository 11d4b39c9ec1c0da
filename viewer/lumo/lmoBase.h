#pragma once

// Intrusive reference count of every scene-graph object. Objects start at 0; whoever stores a
// pointer calls AddRef, and the Release that brings the count back to 0 deletes the object.
// Plain int: the viewer runs on the window's thread only.
class lmoBase {
public:
    lmoBase() = default;
    // A copy is a new object: it starts unreferenced, and assignment keeps the target's count.
    lmoBase(const lmoBase&) {}
    lmoBase& operator=(const lmoBase&) { return *this; }

    virtual ~lmoBase();
    virtual int AddRef();
    virtual int Release();

private:
    int m_refCount = 0;
};
