#pragma once

#include "lmoBase.h"
#include "lmoTypes.h"

class lmoBaseNode;
class lmoBaseState;

// The colour a node is drawn in, kept as 4 RGBA bytes.
class lmoBaseProperty : public lmoBase {
public:
    lmoBaseProperty();
    lmoBaseProperty(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
    ~lmoBaseProperty() override;

    // Makes the colour current.
    virtual EnumLumoError Apply(EnumLumoDrawWhat mode, const lmoBaseState* state);
    // Draws the node's geometry in this colour and puts the previous colour back.
    virtual EnumLumoError DrawNode(lmoBaseNode* node, EnumLumoDrawWhat mode, unsigned char mask,
                                   const lmoBaseState* state);

    void GetColor(float rgba[4]) const;
    void SetColor(const float rgba[4]);
    void GetColor(unsigned char rgba[4]) const;
    void SetColor(const unsigned char rgba[4]);

    static const unsigned char defaultRgbaColor[4];
    static const unsigned char defaultSelectionColor[4];
    static const unsigned char defaultHighlightColor[4];
    // Shared for the life of the process; never released.
    static lmoBaseProperty* const defaultRgbaProperty;
    static lmoBaseProperty* const defaultSelectedProperty;
    static lmoBaseProperty* const defaultHighlightedProperty;

private:
    static void ConvertColor(const unsigned char in[4], float out[4]);
    static void ConvertColor(const float in[4], unsigned char out[4]);

    unsigned char m_color[4];
};
