#pragma once

#include "lmoTypes.h"

#include <array>
#include <optional>

// Optional box: xmin, ymin, zmin, xmax, ymax, zmax. Not reference-counted.
class lmoBoundBox {
public:
    lmoBoundBox();
    virtual ~lmoBoundBox();

    // A box is copied in; null clears it.
    virtual EnumLumoError Set(const double* box);
    virtual EnumLumoError Get(double* box) const;
    // Grows to hold the box, or becomes it when unset.
    virtual EnumLumoError Expand(const double* box);

private:
    std::optional<std::array<double, 6>> m_box;
};
