#pragma once

#include "lmoDataNode.h"

// A labelled marker: a line from an anchor point to a label point, and the label there in the
// raster font on a yellow box; blue, or red and wider while selected.
class lmoMarkup : public lmoDataNode {
public:
    static constexpr int kLabelSize = 64; // including the terminator

    // The text and both points are taken only when all three are given; a longer text keeps
    // its first 63 characters.
    lmoMarkup(const char* text, const float anchor[3], const float labelPoint[3]);
    lmoMarkup(const lmoMarkup& other);
    lmoMarkup& operator=(const lmoMarkup& other);
    ~lmoMarkup() override;

    // 8 when the label is empty. The view's raster font must exist in the current context.
    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    const char* GetLabel() const { return m_label; }
    // 4 for null; a longer text keeps its first 63 characters.
    EnumLumoError SetLabel(const char* text);

private:
    char m_label[kLabelSize] = {};
    float m_anchor[3] = {0.0f, 0.0f, 0.0f};
    float m_labelPoint[3] = {0.0f, 0.0f, 0.0f};
};
