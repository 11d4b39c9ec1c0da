#pragma once

#include "lmoDataNode.h"

#include <vector>

// An open line strip, 3 floats per point. Drawn in modes 0 and 1, or in any mode (2 pixels
// wide) while selected or highlighted.
class lmoPolyLine : public lmoDataNode {
public:
    // floatCount / 3 points when there are at least two points; else empty.
    lmoPolyLine(int floatCount, const float* floats);
    lmoPolyLine(const lmoPolyLine& other);
    lmoPolyLine& operator=(const lmoPolyLine& other);
    ~lmoPolyLine() override;

    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;
    // Line styles are not supported; the line is always solid.
    bool SetStyle(unsigned short style);

    int GetPointCount() const { return m_count; }

private:
    int m_count = 0;
    std::vector<float> m_points;
};
