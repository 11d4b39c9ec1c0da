#pragma once
// Stands in for the class library's view base: a document shows several kinds of views (the form view
// of the panels, the 3D view), and the tool framework asks a view which kind it is.

class CNativeTVView;

class tvView {
public:
    virtual ~tvView() = default;
    // The view as a 3D view; null for the other kinds.
    virtual CNativeTVView* AsTVView() { return nullptr; }
};
