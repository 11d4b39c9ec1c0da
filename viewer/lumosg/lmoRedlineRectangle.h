#pragma once

#include "lmoDataNode.h"

#include <array>
#include <memory>

// A rectangle of a redline annotation: a closed outline through four corner points.
class lmoRedlineRectangle : public lmoDataNode {
public:
    // Four corners of 3 floats each, copied; null leaves the rectangle without corners.
    explicit lmoRedlineRectangle(const float* corners);
    lmoRedlineRectangle(const lmoRedlineRectangle& other);
    lmoRedlineRectangle& operator=(const lmoRedlineRectangle& other);
    ~lmoRedlineRectangle() override;

    // 8 without corners; 2 pixels wide while selected.
    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

private:
    std::unique_ptr<std::array<float, 12>> m_corners;
};
