#pragma once

// Colour components and values closer than this are equal; a range narrower than this is one value.
constexpr double kColorTol = 1e-5;

// Value-to-colour mapping by a linear hue ramp in HSL; all components on a 0-255 scale.
class hvpexColorMap {
public:
    hvpexColorMap();
    ~hvpexColorMap();
    hvpexColorMap(const hvpexColorMap&) = delete;
    hvpexColorMap& operator=(const hvpexColorMap&) = delete;

    void SetRange(double min, double max) {
        m_min = min;
        m_max = max;
    }
    double* GetRange(double* min, double* max) const {
        if (min) *min = m_min;
        if (max) *max = m_max;
        return min;
    }
    // Ignored unless the mode is 0 and every argument is above -kColorTol.
    void SetHsl(double hueAtMin, double hueAtMax, double saturation, double lightness);
    // 1 and the channels (0-255, whole numbers) when the value has a colour; 0 and outputs untouched.
    int ValueToRgb(double value, double* r, double* g, double* b) const;
    // h, s, l in 0..1; returns the blue channel.
    static int HslToRgb(double h, double s, double l, double* r, double* g, double* b);
    static int RoundToInt(double x);

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetAscending(int ascending) { m_ascending = ascending; }
    int GetAscending() const { return m_ascending; }

private:
    double* m_hsl; // saturation, lightness, hue at minimum, hue at maximum
    double m_min = 0.0;
    double m_max = 0.0;
    int m_mode = 0;
    int m_ascending = 1;
};

double hvpexHueToRgb(double p, double q, double t);
