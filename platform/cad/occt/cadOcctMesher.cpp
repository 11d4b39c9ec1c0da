/*
 * Meshes a shape with BRepMesh, then copies each face's triangulation into a refiner that halves
 * long edges round by round and writes out points, normals and triangles. New points on B-rep
 * edges come from the edge's own curve, the others from the face's surface. Nodes are only
 * appended, so indices held by triangles and boundary spans stay valid through the rounds. Each
 * face has its own refiner, which is built, refined and then read out, so the faces can run in
 * parallel.
 */
#include "cadOcctMesher.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace {

// Bounds the refinement: each round halves every long edge, so this allows edges 2^40 times the step.
constexpr int kMaxSplitRounds = 40;

struct Node {
    gp_Pnt2d uv;
    gp_Pnt p;
};

// A mesh edge on a B-rep edge: which edge curve, and the curve parameters at its lower and higher node.
struct BoundarySpan {
    int curve;
    double tLow;
    double tHigh;
};

struct EdgeCurve {
    Handle(BRepAdaptor_Curve) c3d;
};

// Gives an edge one key whichever way a triangle runs along it: (5, 2) and (2, 5) both put 2 in
// the upper 32 bits and 5 in the lower.
uint64_t Key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

class FaceRefiner {
public:
    FaceRefiner(const TopoDS_Face& face, const Handle(Poly_Triangulation) & tri, const TopLoc_Location& loc)
        : m_face(face), m_surface(face, false) {
        // Triangulation nodes are stored relative to the face's location, while the surface and
        // curve adaptors give located points, so the nodes are moved to match them.
        const gp_Trsf trsf = loc.Transformation();
        const bool hasUV = tri->HasUVNodes();
        m_hasUV = hasUV;
        for (int i = 1; i <= tri->NbNodes(); ++i)
            m_nodes.push_back({hasUV ? tri->UVNode(i) : gp_Pnt2d(), tri->Node(i).Transformed(trsf)});
        // OCCT numbers nodes from 1, the members from 0. The stored winding is kept; the face's
        // orientation is not applied.
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int a, b, c;
            tri->Triangle(i).Get(a, b, c);
            m_tris.push_back({a - 1, b - 1, c - 1});
        }
        if (!hasUV) return;
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
            // A degenerated edge has no 3D curve to evaluate, so its mesh edges get no span and
            // MidNode places their midpoints by the surface.
            if (BRep_Tool::Degenerated(e)) continue;
            Handle(Poly_PolygonOnTriangulation) poly = BRep_Tool::PolygonOnTriangulation(e, tri, loc);
            if (poly.IsNull() || !poly->HasParameters()) continue;
            m_curves.push_back({new BRepAdaptor_Curve(e)});
            const int curve = static_cast<int>(m_curves.size() - 1);
            for (int k = 1; k < poly->NbNodes(); ++k) {
                int a = poly->Node(k) - 1, b = poly->Node(k + 1) - 1;
                // Each parameter travels with its node: node 7 at 0.2 followed by node 3 at 0.4 is
                // stored as low 3 with 0.4 and high 7 with 0.2, so tLow may exceed tHigh.
                double ta = poly->Parameter(k), tb = poly->Parameter(k + 1);
                if (a > b) std::swap(a, b), std::swap(ta, tb);
                m_boundary[Key(a, b)] = {curve, ta, tb};
            }
        }
    }

    // Marking depends only on an edge's two end points, so both triangles sharing an edge split it
    // in the same round and no gap opens between them. A straight edge of length 10 with step 3
    // goes to 5, then 2.5, and stops; an edge of exactly step is left alone.
    void Refine(double step) {
        if (!m_hasUV || step <= 0.0) return;
        const double step2 = step * step;
        for (int round = 0; round < kMaxSplitRounds; ++round) {
            // This round's midpoints, shared by the triangles on either side of an edge. It can
            // start empty because an edge once split is gone from every triangle.
            std::unordered_map<uint64_t, int> mids;
            std::vector<std::array<int, 3>> next;
            next.reserve(m_tris.size() * 2);
            bool split = false;
            for (const auto& t : m_tris) {
                int m[3];
                int marked = 0;
                for (int k = 0; k < 3; ++k) {
                    int a = t[k], b = t[(k + 1) % 3];
                    m[k] = -1;
                    if (m_nodes[a].p.SquareDistance(m_nodes[b].p) > step2) {
                        m[k] = MidNode(a, b, mids);
                        ++marked;
                    }
                }
                if (marked == 0) {
                    next.push_back(t);
                    continue;
                }
                split = true;
                Subdivide(t, m, next);
            }
            m_tris.swap(next);
            if (!split) break;
        }
    }

    void Fill(cadFaceMesh& out) const {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(m_face, u0, u1, v0, v1);
        const gp_Pnt2d centre(0.5 * (u0 + u1), 0.5 * (v0 + v1));
        out.points.reserve(m_nodes.size() * 3);
        out.normals.reserve(m_nodes.size() * 3);
        for (const Node& n : m_nodes) {
            gp_Vec normal = NaturalNormal(n.uv, centre);
            for (int k = 1; k <= 3; ++k) {
                out.points.push_back(static_cast<float>(n.p.Coord(k)));
                out.normals.push_back(static_cast<float>(normal.Coord(k)));
            }
        }
        out.triangles = m_tris;
    }

private:
    // Creates the midpoint node on the first request for an edge. A boundary edge also hands its
    // curve span on to its two halves, so later rounds keep evaluating the same curve.
    int MidNode(int a, int b, std::unordered_map<uint64_t, int>& mids) {
        const uint64_t key = Key(a, b);
        auto it = mids.find(key);
        if (it != mids.end()) return it->second;
        const int lo = std::min(a, b), hi = std::max(a, b);
        Node mid;
        auto span = m_boundary.find(key);
        if (span != m_boundary.end()) {
            // A copy, since the insertions below may rehash the map and invalidate the iterator.
            const BoundarySpan s = span->second;
            const double t = 0.5 * (s.tLow + s.tHigh);
            mid.p = m_curves[s.curve].c3d->Value(t);
            // The parameters stay the endpoints' middle (a seam has two parameter curves); the point is
            // the edge curve's, which the neighbouring face computes alike.
            mid.uv = gp_Pnt2d(0.5 * (m_nodes[a].uv.XY() + m_nodes[b].uv.XY()));
            const int id = static_cast<int>(m_nodes.size());
            m_boundary[Key(lo, id)] = {s.curve, s.tLow, t}; // lo < id
            // The new node has the highest index, so hi is the lower end of this key.
            m_boundary[Key(id, hi)] = {s.curve, s.tHigh, t};
        } else {
            mid.uv = gp_Pnt2d(0.5 * (m_nodes[a].uv.XY() + m_nodes[b].uv.XY()));
            mid.p = m_surface.Value(mid.uv.X(), mid.uv.Y());
        }
        m_nodes.push_back(mid);
        const int id = static_cast<int>(m_nodes.size() - 1);
        mids[key] = id;
        return id;
    }

    // Splits one triangle (a, b, c) at the midpoints of its marked edges (ab, bc, ca), keeping its winding.
    static void Subdivide(const std::array<int, 3>& t, const int m[3], std::vector<std::array<int, 3>>& out) {
        const int a = t[0], b = t[1], c = t[2];
        const bool e0 = m[0] >= 0, e1 = m[1] >= 0, e2 = m[2] >= 0;
        if (e0 && e1 && e2) {
            out.push_back({a, m[0], m[2]});
            out.push_back({m[0], b, m[1]});
            out.push_back({m[2], m[1], c});
            out.push_back({m[0], m[1], m[2]});
        } else if (e0 && e1) {
            // With two marks the corner between them is cut off and the remaining quad is divided
            // by a diagonal: (0, 1, 2) with midpoints 3 on ab and 4 on bc gives (3, 1, 4), (0, 3,
            // 4) and (0, 4, 2).
            out.push_back({m[0], b, m[1]});
            out.push_back({a, m[0], m[1]});
            out.push_back({a, m[1], c});
        } else if (e1 && e2) {
            out.push_back({m[1], c, m[2]});
            out.push_back({a, b, m[1]});
            out.push_back({a, m[1], m[2]});
        } else if (e0 && e2) {
            out.push_back({a, m[0], m[2]});
            out.push_back({m[0], b, c});
            out.push_back({m[0], c, m[2]});
        } else if (e0) {
            out.push_back({a, m[0], c});
            out.push_back({m[0], b, c});
        } else if (e1) {
            out.push_back({a, b, m[1]});
            out.push_back({a, m[1], c});
        } else {
            out.push_back({a, b, m[2]});
            out.push_back({m[2], b, c});
        }
    }

    // du x dv; at a singular point (a sphere's pole) it is taken a little towards the face's middle.
    gp_Vec NaturalNormal(const gp_Pnt2d& uv, const gp_Pnt2d& centre) const {
        // Evaluates at the point itself, then after moves of 1e-4, 1e-3 and 1e-2 of the remaining
        // way to the centre; if du x dv still vanishes, the zero vector is returned.
        gp_Pnt p;
        gp_Vec du, dv;
        gp_Pnt2d at = uv;
        for (int attempt = 0; attempt < 4; ++attempt) {
            m_surface.D1(at.X(), at.Y(), p, du, dv);
            gp_Vec n = du.Crossed(dv);
            if (n.Magnitude() > 1e-12) return n.Normalized();
            at = gp_Pnt2d(at.XY() + (centre.XY() - at.XY()) * 1e-4 * std::pow(10.0, attempt));
        }
        return gp_Vec(0, 0, 0);
    }

    TopoDS_Face m_face;
    BRepAdaptor_Surface m_surface;
    bool m_hasUV = false;
    std::vector<Node> m_nodes;
    std::vector<std::array<int, 3>> m_tris;
    std::vector<EdgeCurve> m_curves;
    std::unordered_map<uint64_t, BoundarySpan> m_boundary;
};

} // namespace

bool cadOcctMeshFaces(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& faces, double sag,
                      double angle, double step, std::vector<cadFaceMesh>& out) {
    // Written as negations so that NaN is refused too.
    if (!(sag > 0.0) || !(angle > 0.0)) return false;
    // BRepMesh may keep a triangulation already on the shape if it is fine enough; removing it
    // makes the result follow these parameters.
    BRepTools::Clean(shape);
    IMeshTools_Parameters params;
    params.Deflection = sag;
    params.Angle = angle;
    params.InParallel = Standard_True;
    BRepMesh_IncrementalMesh mesher(shape, params);
    if (!mesher.IsDone()) return false;

    // Sized before the loop, so each thread writes only its own element. A face left without a
    // triangulation keeps an empty mesh at its index, and the call still succeeds.
    out.assign(faces.size(), cadFaceMesh());
    const long n = static_cast<long>(faces.size());
    // Faces refine independently: their shared edges are split on the edge curves alike.
#pragma omp parallel for schedule(dynamic)
    for (long i = 0; i < n; ++i) {
        TopLoc_Location loc;
        Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(faces[i], loc);
        if (tri.IsNull()) continue;
        FaceRefiner refiner(faces[i], tri, loc);
        refiner.Refine(step);
        refiner.Fill(out[i]);
    }
    return true;
}
