#pragma once
// The Critical Thickness page: how the 3D view shows a critical region (animated or not, the region or
// its clipped section, and the angle it is seen at).

#include "tvOptionsPage.h"

#include <string>

struct tvCriticalThicknessValues {
    int useAnimation = 0;
    int regionView = 0;     // 0 the region, 1 the clipped section
    double viewAngle = 0.0; // degrees
    bool operator==(const tvCriticalThicknessValues&) const = default;
};

// The view angle's bounds in degrees.
inline constexpr double kMinViewAngle = 0.0;
inline constexpr double kMaxViewAngle = 45.0;
// The angle edit of the page.
inline constexpr int kViewAngleEditId = 1331;

// The check of the angle edit: 0 when it passes, else the id of its message (161 when the text is not
// one number, 158 when the angle, as last taken from the controls, lies outside 0..45).
int tvCheckViewAngle(const std::string& text, double angle);

class tvCriticalThicknessPage : public tvOptionsPageOf<tvCriticalThicknessValues> {
public:
    using tvOptionsPageOf::tvOptionsPageOf;

    int GetUseAnimation() const { return m_current.useAnimation; }
    int GetRegionView() const { return m_current.regionView; }
    double GetViewAngle() const { return m_current.viewAngle; }

    const char* ElementName() const override { return "CriticalThickness"; }
    void ReadElement(const tvXmlNode& element) override;

    // The angle edit's check (the window's text, an empty text without a window); false after its message.
    bool ValidateViewAngle();
    // When the window opens: the region view and angle that Apply compares with to decide whether the
    // selected critical region is shown again.
    void RememberInitialView();

protected:
    void UpdateElement(tvXmlDocument& doc, tvXmlNode& element) const override;
    bool CheckBeforeWrite() override;

private:
    int m_viewAtInit = 0;
    double m_angleAtInit = 0.0;
};
