#pragma once

// Axis-aligned box: minimum x, y, z then maximum x, y, z.
struct hvpexBox {
    double m[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    double Min(int axis) const { return m[axis]; }
    double Max(int axis) const { return m[axis + 3]; }
    double Extent(int axis) const { return m[axis + 3] - m[axis]; }
    double Centre(int axis) const { return 0.5 * (m[axis] + m[axis + 3]); }
};
