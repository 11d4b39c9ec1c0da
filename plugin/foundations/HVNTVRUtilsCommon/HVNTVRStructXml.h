/*
 * A plain value holder: each setter overwrites one field without checking it, and each getter
 * returns a copy. Thickness stays text beside its unit, so parsing and conversion are left to the
 * code that reads it.
 */
#pragma once

#include <string>

// One critical region of an annotation XML file: title, point, normal, and thickness, unit and comment as
// written.
class HVNTVRStructXml {
public:
    void SetTitle(const std::string& v) { m_title = v; }
    void SetCoordX(double v) { m_coord[0] = v; }
    void SetCoordY(double v) { m_coord[1] = v; }
    void SetCoordZ(double v) { m_coord[2] = v; }
    void SetNormX(double v) { m_norm[0] = v; }
    void SetNormY(double v) { m_norm[1] = v; }
    void SetNormZ(double v) { m_norm[2] = v; }
    void SetThickness(const std::string& v) { m_thickness = v; }
    void SetUnits(const std::string& v) { m_units = v; }
    void SetComment(const std::string& v) { m_comment = v; }
    std::string GetTitle() const { return m_title; }
    double GetCoordX() const { return m_coord[0]; }
    double GetCoordY() const { return m_coord[1]; }
    double GetCoordZ() const { return m_coord[2]; }
    double GetNormX() const { return m_norm[0]; }
    double GetNormY() const { return m_norm[1]; }
    double GetNormZ() const { return m_norm[2]; }
    std::string GetThickness() const { return m_thickness; }
    std::string GetUnits() const { return m_units; }
    std::string GetComment() const { return m_comment; }

private:
    std::string m_title;
    double m_coord[3] = {0.0, 0.0, 0.0};
    // Zeros mean no direction yet. The components are set one by one and stored unscaled, so a
    // reader that needs a unit vector must normalise it and first rule out length zero.
    double m_norm[3] = {0.0, 0.0, 0.0};
    std::string m_thickness;
    std::string m_units;
    std::string m_comment;
};
