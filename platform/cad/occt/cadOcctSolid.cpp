/*
 * Analyses an OpenCASCADE shape once, in the constructor, and afterwards answers from the stored
 * results. Volume and bounding box come first, because the sign and size of the volume decide on
 * which side of a face the matter lies. The face loop then records surface, tag, matter side and a
 * sample point for each face. It fills m_faces and m_topoFaces in step, so one index means the
 * same face in both, and Tessellate relies on that to give each mesh its orientation.
 */
#include "cadOcctSolid.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include "cadOcctMesher.h"

namespace {

std::array<double, 3> Arr(const gp_XYZ& v) {
    return {v.X(), v.Y(), v.Z()};
}

// Faces on one geometric surface (the same surface object at the same place) share a tag.
class SurfaceTags {
public:
    // Tags count up from 0 in order of first sight. The raw surface pointers identify a surface
    // only while the shape that owns it is alive, so an instance must not outlive the shape being
    // numbered.
    int TagOf(const TopoDS_Face& face) {
        TopLoc_Location loc;
        const Handle(Geom_Surface)& s = BRep_Tool::Surface(face, loc);
        for (size_t i = 0; i < m_seen.size(); ++i)
            if (m_seen[i].first == s.get() && m_seen[i].second.IsEqual(loc)) return static_cast<int>(i);
        m_seen.emplace_back(s.get(), loc);
        return static_cast<int>(m_seen.size() - 1);
    }

private:
    std::vector<std::pair<const Geom_Surface*, TopLoc_Location>> m_seen;
};

// Copies the analytic data of a surface. An offset surface is described recursively through its
// basis; the depth limit ends a chain of nested offsets at level 8, whose base then stays unset.
// Kinds without a case keep the defaults of cadSurface.
std::shared_ptr<cadSurface> Describe(const Adaptor3d_Surface& s, int depth = 0) {
    auto out = std::make_shared<cadSurface>();
    switch (s.GetType()) {
    case GeomAbs_Plane:
        out->kind = cadSurfaceKind::Plane;
        out->axis = Arr(s.Plane().Axis().Direction().XYZ());
        out->origin = Arr(s.Plane().Location().XYZ());
        break;
    case GeomAbs_Cylinder: {
        gp_Cylinder c = s.Cylinder();
        out->kind = cadSurfaceKind::Cylinder;
        out->axis = Arr(c.Axis().Direction().XYZ());
        out->origin = Arr(c.Location().XYZ());
        out->radius = c.Radius();
        break;
    }
    case GeomAbs_Sphere: {
        gp_Sphere c = s.Sphere();
        out->kind = cadSurfaceKind::Sphere;
        out->axis = Arr(c.Position().Direction().XYZ());
        out->origin = Arr(c.Location().XYZ());
        out->radius = c.Radius();
        break;
    }
    case GeomAbs_Torus: {
        gp_Torus c = s.Torus();
        out->kind = cadSurfaceKind::Torus;
        out->axis = Arr(c.Axis().Direction().XYZ());
        out->origin = Arr(c.Location().XYZ());
        // For a torus, radius holds the tube and majorRadius the distance from the axis to the
        // tube's centre.
        out->radius = c.MinorRadius();
        out->majorRadius = c.MajorRadius();
        break;
    }
    case GeomAbs_OffsetSurface:
        out->kind = cadSurfaceKind::Offset;
        out->offset = s.OffsetValue();
        if (depth < 8 && !s.BasisSurface().IsNull()) out->base = Describe(*s.BasisSurface(), depth + 1);
        break;
    default:
        break;
    }
    return out;
}

// A point inside the face: the middle of its parameter box, else the first of a grid that lies inside.
bool SampleInside(const TopoDS_Face& face, const BRepAdaptor_Surface& s, gp_Pnt& p, gp_Vec& n) {
    // p and n are overwritten by each attempt that reaches D1, so they mean something only when
    // the result is true. n is not unit length and ignores the face's orientation.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    auto tryAt = [&](double u, double v, bool check) {
        if (check) {
            BRepClass_FaceClassifier c(face, gp_Pnt2d(u, v), 1e-7);
            if (c.State() != TopAbs_IN) return false;
        }
        // Where a derivative vanishes, as at the pole of a sphere, the cross product has no
        // direction and the caller could not normalize it.
        gp_Vec du, dv;
        s.D1(u, v, p, du, dv);
        n = du.Crossed(dv);
        return n.Magnitude() > 1e-12;
    };
    if (tryAt(0.5 * (u0 + u1), 0.5 * (v0 + v1), true)) return true;
    // The grid takes the inner eighths of the box. For a flat ring of radii 4 and 10 centred at 0,
    // the middle falls in the hole, (-7.5, -7.5) lies outside at distance 10.6, and (-7.5, -5) at
    // distance 9.01 is taken.
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j)
            if (tryAt(u0 + (u1 - u0) * i / 8.0, v0 + (v1 - v0) * j / 8.0, true)) return true;
    // A narrow face can slip between the grid points, so the middle is finally accepted without
    // the inside test, provided it has a normal.
    return tryAt(0.5 * (u0 + u1), 0.5 * (v0 + v1), false);
}

bool ShellsClosedWithSolid(const TopoDS_Shape& shape) {
    // A volume integral over open shells yields a number that bounds nothing, so one open shell or
    // loose face rules out the whole shape.
    TopExp_Explorer solids(shape, TopAbs_SOLID);
    if (!solids.More()) return false;
    for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next())
        if (!BRep_Tool::IsClosed(ex.Current())) return false;
    // Faces outside any shell (a sheet beside the solid) have no matter side.
    return !TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More();
}

} // namespace

cadOcctSolid::cadOcctSolid(const TopoDS_Shape& shape,
                           const std::vector<std::pair<TopoDS_Shape, std::string>>& featureOfFace,
                           const std::string& fallbackFeature)
    : m_shape(shape) {
    // Stays 0 for a shape that is not closed, which makes m_hasVolume false and each matter side
    // Unknown.
    double volume = 0.0;
    if (ShellsClosedWithSolid(shape)) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        volume = props.Mass();
    }
    Bnd_Box box;
    // The two false arguments keep triangulation and tolerances out of the box, so an earlier
    // meshing does not change it. A void box leaves m_box at zeros.
    BRepBndLib::AddOptimal(shape, box, false, false);
    if (!box.IsVoid()) box.Get(m_box[0], m_box[1], m_box[2], m_box[3], m_box[4], m_box[5]);
    // The volume limit scales with the cube of the diagonal: a diagonal of 100 gives 1e-9 * 1e6 =
    // 0.001.
    double diag = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
    // A solid whose volume is negligible against its extent bounds no matter.
    m_hasVolume = std::fabs(volume) > 1e-9 * diag * diag * diag && diag > 0.0;
    // An inside-out solid: its faces' orientations say the opposite of where the matter is.
    const bool inverted = volume < 0.0;

    // The map holds a face shared by two solids once, with the orientation met first. Its indices
    // start at 1, while face.index starts at 0.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    SurfaceTags tags;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(faces(i));
        cadFace face;
        face.index = i - 1;
        face.generatingFeature = fallbackFeature;
        // IsSame ignores orientation, so a face that a boolean has reversed still finds its
        // feature. With several matches the last one wins.
        for (const auto& [origin, name] : featureOfFace)
            if (origin.IsSame(f)) face.generatingFeature = name;
        BRepAdaptor_Surface s(f, false);
        auto surface = Describe(s);
        surface->tag = tags.TagOf(f);
        face.surface = surface;
        // A forward face of a normal solid has its matter opposite the surface normal, giving
        // Left; a reversed one gives Right. An inverted solid swaps the two. Internal and external
        // faces have no single matter side.
        if (!m_hasVolume || (f.Orientation() != TopAbs_FORWARD && f.Orientation() != TopAbs_REVERSED))
            face.matterSide = cadMatterSide::Unknown;
        else
            face.matterSide =
                (f.Orientation() == TopAbs_REVERSED) != inverted ? cadMatterSide::Right : cadMatterSide::Left;
        gp_Pnt p;
        gp_Vec n;
        if (SampleInside(f, s, p, n)) {
            n.Normalize();
            face.samplePoint = Arr(p.XYZ());
            face.sampleNormal = Arr(n.XYZ());
            face.hasSample = true;
        }
        m_faces.push_back(face);
        m_topoFaces.push_back(f);
    }
}

void cadOcctSolid::GetBoundingBox(double box[6]) const {
    for (int k = 0; k < 6; ++k)
        box[k] = m_box[k];
}

// The mesher must return its meshes in the order of the faces passed in, since out[i] is paired
// with m_faces[i]. An Unknown matter side gets -1, the same as Left.
bool cadOcctSolid::Tessellate(double sag, double angle, double step, std::vector<cadFaceMesh>& out) const {
    std::vector<TopoDS_Face> faces;
    for (const TopoDS_Shape& f : m_topoFaces)
        faces.push_back(TopoDS::Face(f));
    if (!cadOcctMeshFaces(m_shape, faces, sag, angle, step, out)) return false;
    for (size_t i = 0; i < out.size(); ++i)
        out[i].orientation = m_faces[i].matterSide == cadMatterSide::Right ? 1 : -1;
    return true;
}
