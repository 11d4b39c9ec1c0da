#pragma once

#include "lmoDataNode.h"

#include <vector>

// A point set, 3 floats per point. Drawn only in mode 0, or in any mode (5 pixels wide) while
// selected or highlighted.
class lmoPoints : public lmoDataNode {
public:
    // floatCount / 3 points when there are at least 3 floats; else empty.
    lmoPoints(int floatCount, const float* floats);
    lmoPoints(const lmoPoints& other);
    lmoPoints& operator=(const lmoPoints& other);
    ~lmoPoints() override;

    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    int GetPointCount() const { return m_count; }

private:
    int m_count = 0;
    std::vector<float> m_points;
};
