#pragma once
// The camera moves of a look-and-feel; each holds the 3D view and the camera it had when made. The
// look-and-feels add their own moves in the derived classes.

#include "tvCadViewBinding.h"

class tvCadViewTransformations {
public:
    explicit tvCadViewTransformations(const tvCadViewBinding& view) : m_view(view) {}
    virtual ~tvCadViewTransformations() = default;
    const tvCadViewBinding& GetView() const { return m_view; }
    lmoCamera* GetCamera() const { return m_view.camera; }

protected:
    tvCadViewBinding m_view;
};

class tvDefaultViewTransformations : public tvCadViewTransformations {
public:
    using tvCadViewTransformations::tvCadViewTransformations;
};

class tvCatiaViewTransformations : public tvCadViewTransformations {
public:
    using tvCadViewTransformations::tvCadViewTransformations;
};

class tvProEViewTransformations : public tvCadViewTransformations {
public:
    using tvCadViewTransformations::tvCadViewTransformations;
};
