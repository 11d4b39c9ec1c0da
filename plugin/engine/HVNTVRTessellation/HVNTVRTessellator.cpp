/*
 * Converts solids into geometry records: triangles wound outwards, surface kind and radii, side,
 * selection flag and surface group. Run fills the common data and goes through the bodies,
 * TessellateBody meshes one solid and packs its usable faces to the front of the record, and
 * AssignSurfaceGroups then numbers the revolved ones. The group counter restarts with Run and goes
 * on across bodies, so a group number never spans two bodies. The list of surface tags follows the
 * written faces, not the solid's own face indices.
 */
#include "HVNTVRTessellator.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "HVNTVRGeneralUtils.h"
#include "cadBodyTessellator.h"
#include "cadSession.h"

namespace {

// The torus side test: how close the moved point must come to the centre circle.
constexpr double kTorusSideTol = 0.00001;
// Projection onto the axis divides by the direction's length only above this.
constexpr double kAxisLengthTol = 1e-5;

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 Sub(const V3& a, const V3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const V3& a, const V3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const V3& a) {
    return std::sqrt(Dot(a, a));
}
// A zero vector stays unchanged and reports failure.
bool Normalize(V3& a) {
    double l = Length(a);
    if (l == 0.0) return false;
    a = {a.x / l, a.y / l, a.z / l};
    return true;
}
V3 Cross(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 FromArray(const std::array<double, 3>& a) {
    return {a[0], a[1], a[2]};
}
V3 Point(const cadFaceMesh& m, int i) {
    return {m.points[3 * i], m.points[3 * i + 1], m.points[3 * i + 2]};
}
V3 Normal(const cadFaceMesh& m, int i) {
    return {m.normals[3 * i], m.normals[3 * i + 1], m.normals[3 * i + 2]};
}

// Strips first, then single triangles, then fans.
std::vector<std::array<int, 3>> CollectTriangles(const cadFaceMesh& m) {
    // A strip {1,2,0,3} yields (1 2 0) and (2 0 3). The alternating winding of strips is left as
    // it is here, since TessellateBody turns each triangle by its normal later.
    std::vector<std::array<int, 3>> out;
    // Adding to i rather than subtracting from the unsigned size keeps strips shorter than three
    // points from wrapping round; they yield nothing.
    for (const auto& s : m.strips)
        for (size_t i = 0; i + 2 < s.size(); ++i)
            out.push_back({s[i], s[i + 1], s[i + 2]});
    out.insert(out.end(), m.triangles.begin(), m.triangles.end());
    for (const auto& f : m.fans)
        for (size_t i = 1; i + 1 < f.size(); ++i)
            out.push_back({f[0], f[i], f[i + 1]});
    return out;
}

bool IndicesValid(const std::vector<std::array<int, 3>>& tris, int points) {
    for (const auto& t : tris)
        for (int i : t)
            if (i < 0 || i >= points) return false;
    return true;
}

void SurfaceData(const cadFace& face, const HVNTVRTessRequest& request, tvStructGeomFace& r) {
    // The record is cleared first, then the fields in which 0 is a real value, such as side and
    // group, are set to -1 for "not applicable".
    std::memset(&r, 0, sizeof r);
    r.radius = -1.0;
    r.secondRadius = -1.0;
    r.kind = 0;
    r.side = -1;
    r.group = -1;
    const cadSurface* s = face.surface.get();
    double offset = 0.0;
    // An offset surface is described by its base, with the offset added to the radius: a cylinder
    // of 5 offset by 2 is recorded as 7. One level is unwrapped.
    if (s && s->kind == cadSurfaceKind::Offset) {
        offset = s->offset;
        s = s->base.get();
    }
    if (s && s->kind == cadSurfaceKind::Plane) r.kind = 1;
    const bool revolved = s && (s->kind == cadSurfaceKind::Cylinder || s->kind == cadSurfaceKind::Sphere ||
                                s->kind == cadSurfaceKind::Torus);
    if (revolved) {
        r.kind = 2;
        V3 axis = FromArray(s->axis), centre = FromArray(s->origin);
        for (int k = 0; k < 3; ++k) {
            r.axis[k] = s->axis[k];
            r.axisPoint[k] = s->origin[k];
        }
        V3 p = FromArray(face.samplePoint), n = FromArray(face.sampleNormal);
        // From here n points out of the material. The side tests below depend on that, which is
        // why faces without a known side of matter are dropped before this function is called.
        if (face.matterSide == cadMatterSide::Right) n = {-n.x, -n.y, -n.z};
        if (s->kind == cadSurfaceKind::Cylinder) {
            r.radius = s->radius + offset;
            // Finds the foot of the sample point on the axis. The axis need not be a unit vector:
            // with length 2 and a point 6 along it, the dot product is 12, divided by 4 gives 3,
            // and 3 times the axis is 6 again.
            double len = Length(axis);
            double t = Dot(Sub(p, centre), axis);
            if (len > kAxisLengthTol) t /= len * len;
            V3 proj = {centre.x + axis.x * t, centre.y + axis.y * t, centre.z + axis.z * t};
            r.side = Dot(Sub(proj, p), n) >= 0.0 ? 1 : 0;
        } else if (s->kind == cadSurfaceKind::Sphere) {
            r.radius = s->radius + offset;
            // The second radius also tells the revolved kinds apart: -1 for a cylinder, 0 for a
            // sphere, the major radius for a torus.
            r.secondRadius = 0.0;
            V3 towards = Sub(centre, p);
            Normalize(towards);
            Normalize(n);
            r.side = Dot(towards, n) >= 0.0 ? 1 : 0;
        } else {
            r.radius = s->radius + offset;
            r.secondRadius = s->majorRadius;
            Normalize(n);
            // Moves one tube radius along the outward normal. With major radius 8 and tube radius
            // 2, a point 10 from the centre moves to 12 on a solid ring (side 0), but to 8 in a
            // groove, where the normal points into the tube (side 1).
            V3 moved = {p.x + n.x * r.radius, p.y + n.y * r.radius, p.z + n.z * r.radius};
            r.side = std::fabs(Length(Sub(moved, centre)) - s->majorRadius) < kTorusSideTol ? 1 : 0;
        }
    }
    // Whole bodies: every face is selected; face selections are marked by the caller.
    r.selected = request.selectionMode == 0 ? 1 : 0;
}

} // namespace

bool HVNTVRTessellator::Run(const std::vector<std::shared_ptr<const cadSolid>>& bodies,
                            const HVNTVRTessRequest& request, HVNTVRDataGeom& data) {
    m_nextGroup = 0;
    tvStructGeomCommonData& c = data.record;
    std::strncpy(c.cadSystem, "CATIA", sizeof c.cadSystem - 1);
    std::snprintf(c.platformLevel, sizeof c.platformLevel, "V%dR%d", cadSession::Get().GetVersion(),
                  cadSession::Get().GetRelease());
    std::strncpy(c.unit, "mm", sizeof c.unit - 1);
    c.resolutionMode = request.resolutionMode ? 1 : 0;
    // The common data keeps the values as requested; a step derived in resolution mode is not
    // written back.
    c.resolution = request.resolution;
    c.step = request.step;
    c.sag = request.sag;
    c.partCount = 1;
    HVNTVRGeomPart* part = data.CreateParts(1);
    // Null entries are counted too, so a body's record has the same index as its entry in the
    // list.
    part->record.bodyCount = static_cast<int>(bodies.size());
    HVNTVRGeomBody* records = part->CreateBodies(static_cast<int>(bodies.size()));
    int triangles = 0;
    bool ok = true;
    // TessellateBody stands left of the && so that an earlier failure does not stop the later
    // bodies from being filled.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]) ok = TessellateBody(*bodies[i], request, records[i], triangles) && ok;
    c.triangleCount = triangles;
    return ok;
}

bool HVNTVRTessellator::TessellateBody(const cadSolid& solid, const HVNTVRTessRequest& request,
                                       HVNTVRGeomBody& body, int& triangles) {
    // Resolution mode replaces this step. A body 100 long at resolution 50 gets 4 * 100 * 10^-2.5,
    // about 1.26; each further 100 of resolution makes it ten times finer.
    double step = request.step;
    if (request.resolutionMode)
        step = 4.0 * HVNTVRGeneralUtils::GetBoundingBoxMaxLength(&solid) *
               std::pow(10.0, -(request.resolution / 100.0 + 2.0));
    if (!solid.HasVolume()) {
        std::printf("A body without volume (open shell or sheet) is not tessellated\n");
        return true;
    }
    const int faceCount = solid.GetFaceCount();
    // There is room for every face of the solid, but skipped faces leave no gap: the front part is
    // filled and faceCount is set to the number written.
    HVNTVRGeomFace* faces = body.CreateFaces(faceCount);
    // A non-owning handle: the tessellator lives only within this call.
    cadBodyTessellator tess(std::shared_ptr<const cadSolid>(&solid, [](const cadSolid*) {}), request.sag,
                            std::numbers::pi / 4.0);
    tess.SetStep(step);
    if (!tess.Run()) {
        std::printf("The body could not be tessellated\n");
        return false;
    }
    std::vector<int> tags;
    int written = 0;
    for (int i = 0; i < faceCount; ++i) {
        const cadFaceMesh* mesh = tess.GetFace(i);
        const cadFace& face = solid.GetFace(i);
        if (!mesh || mesh->points.empty()) continue;
        if (!mesh->polygons.empty()) std::printf("Can not tesselate some Faces, Polygons found\n");
        const int points = static_cast<int>(mesh->points.size() / 3);
        std::vector<std::array<int, 3>> tris = CollectTriangles(*mesh);
        // Comes before the checks below, so a face without triangles is dropped without a message.
        if (tris.empty()) continue;
        // Point and Normal read the arrays without a range check, so bad indices and missing
        // normals must be caught here.
        if (mesh->normals.size() != mesh->points.size() || !IndicesValid(tris, points)) {
            std::printf("Face %d has an inconsistent tessellation and is skipped\n", face.index);
            continue;
        }
        if (face.matterSide == cadMatterSide::Full || face.matterSide == cadMatterSide::Unknown) {
            std::printf("Face %d has no known side of matter and is skipped\n", face.index);
            continue;
        }
        HVNTVRGeomFace& out = faces[written];
        SurfaceData(face, request, out.record);
        if (request.selectionMode == 1 || request.selectionMode == 2) {
            int selected = 0;
            for (const auto& [s, index] : request.faces) {
                // Solids are compared by address, and the index is checked before GetFace is
                // called with it.
                if (s != &solid || index < 0 || index >= faceCount) continue;
                if (request.selectionMode == 1 ? index == i
                                               : solid.GetFace(index).surface && face.surface &&
                                                     solid.GetFace(index).surface->tag == face.surface->tag)
                    selected = 1;
            }
            out.record.selected = selected;
        }
        tvStructGeomVertex* v = out.CreateVertices(points);
        for (int k = 0; k < points; ++k)
            v[k] = {mesh->points[3 * k], mesh->points[3 * k + 1], mesh->points[3 * k + 2]};
        out.record.vertexCount = points;
        tvStructGeomFacet* f = out.CreateFacets(static_cast<int>(tris.size()));
        for (size_t k = 0; k < tris.size(); ++k) {
            const auto& t = tris[k];
            // The normal at the first corner stands for the whole triangle.
            V3 ref = Normal(*mesh, t[0]);
            if (mesh->orientation == 1) ref = {-ref.x, -ref.y, -ref.z};
            V3 p0 = Point(*mesh, t[0]);
            V3 a = Sub(Point(*mesh, t[1]), p0), b = Sub(Point(*mesh, t[2]), p0);
            // Unit edges keep the cross product of a tiny triangle from vanishing. An edge of zero
            // length stays zero, the dot product is then 0 and the corner order is kept.
            Normalize(a);
            Normalize(b);
            const bool flip = Dot(ref, Cross(a, b)) < 0.0;
            // Swapping the outer corners reverses the winding: (0 2 1) becomes (1 2 0).
            f[k] = flip ? tvStructGeomFacet{{t[2], t[1], t[0]}} : tvStructGeomFacet{{t[0], t[1], t[2]}};
        }
        out.record.facetCount = static_cast<int>(tris.size());
        triangles += static_cast<int>(tris.size());
        tags.push_back(face.surface ? face.surface->tag : -1);
        ++written;
    }
    // Must be set before the grouping, which takes its loop limit from it.
    body.record.faceCount = written;
    AssignSurfaceGroups(body, tags);
    return true;
}

// Example: kinds 2, 1, 2, 2 with tags 7, 0, 7, 9 get groups 0, -1, 0, 1 when the counter starts at
// 0, and the next body starts at 2.
void HVNTVRTessellator::AssignSurfaceGroups(HVNTVRGeomBody& body, const std::vector<int>& tags) {
    HVNTVRGeomFace* faces = body.m_faces.Get();
    const int n = body.record.faceCount;
    for (int i = 0; i < n; ++i) {
        tvStructGeomFace& r = faces[i].record;
        // Every face, the last one too: a lone revolved face is a group of its own.
        if (r.kind != 2 || r.group != -1) continue;
        r.group = m_nextGroup;
        // Looking forward is enough, because an earlier face with the same tag would already have
        // passed its group on. Faces without a surface carry tag -1 and are never joined.
        for (int j = i + 1; j < n; ++j)
            if (tags[j] >= 0 && tags[j] == tags[i]) faces[j].record.group = m_nextGroup;
        ++m_nextGroup;
    }
}
