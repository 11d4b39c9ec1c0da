#pragma once

// Axis-aligned box: minimum x, y, z then maximum x, y, z.
struct hvpexBox {
    double m[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    double Min(int axis) const { return m[axis]; }
    double Max(int axis) const { return m[axis + 3]; }
    double Extent(int axis) const { return m[axis + 3] - m[axis]; }
    double Centre(int axis) const { return 0.5 * (m[axis] + m[axis + 3]); }
};

// Union of boxes added one by one; stays all zero until the first one.
struct hvpexBoxUnionOf {
    hvpexBox box;
    bool any = false;

    void Add(const hvpexBox& b) {
        if (!any) {
            box = b;
            any = true;
            return;
        }
        for (int i = 0; i < 3; ++i) {
            if (b.m[i] < box.m[i]) box.m[i] = b.m[i];
            if (b.m[i + 3] > box.m[i + 3]) box.m[i + 3] = b.m[i + 3];
        }
    }
};
