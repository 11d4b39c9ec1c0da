#pragma once

#include <map>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "cadSolid.h"

// A result solid on an OpenCASCADE shape. Faces are numbered in the shape's face order; the generating
// feature of a face comes from the map the builder hands in (faces missing from it get the fallback).
class cadOcctSolid : public cadSolid {
public:
    cadOcctSolid(const TopoDS_Shape& shape,
                 const std::vector<std::pair<TopoDS_Shape, std::string>>& featureOfFace,
                 const std::string& fallbackFeature);

    const TopoDS_Shape& GetShape() const { return m_shape; }
    int GetFaceCount() const override { return static_cast<int>(m_faces.size()); }
    const cadFace& GetFace(int i) const override { return m_faces[i]; }
    void GetBoundingBox(double box[6]) const override;
    bool HasVolume() const override { return m_hasVolume; }
    bool Tessellate(double sag, double angle, double step, std::vector<cadFaceMesh>& out) const override;

private:
    TopoDS_Shape m_shape;
    std::vector<TopoDS_Shape> m_topoFaces;
    std::vector<cadFace> m_faces;
    bool m_hasVolume = false;
    double m_box[6] = {};
};
