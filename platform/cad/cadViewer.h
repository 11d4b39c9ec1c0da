#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

class cadCommand;

// Colour of a primitive (0-255); alpha as the caller gives it.
struct cadGraphicAttribute {
    int r = 0, g = 0, b = 0, a = 0;
};

// An indexed triangle set: 3 floats per point, one point normal per point, 3 point indices per triangle.
struct cad3DFaceGP {
    std::vector<float> points;
    std::vector<float> normals;
    std::vector<int> triangles;
    cadGraphicAttribute attribute;
};

// A 3D representation kept as data: its triangle sets and its bounding sphere.
class cad3DCustomRep {
public:
    void AddGP(cad3DFaceGP gp) { m_gps.push_back(std::move(gp)); }
    const std::vector<cad3DFaceGP>& GetGPs() const { return m_gps; }
    void SetBoundingSphere(const std::array<float, 3>& centre, float radius) {
        m_centre = centre;
        m_radius = radius;
    }
    const std::array<float, 3>& GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }

private:
    std::vector<cad3DFaceGP> m_gps;
    std::array<float, 3> m_centre = {0, 0, 0};
    float m_radius = 0;
};

// 2D primitives in model units of the viewer's 2D viewpoint.
enum class cad2DGPKind { Text, Polygon, Polyline };
struct cad2DGP {
    cad2DGPKind kind = cad2DGPKind::Text;
    std::vector<float> points; // x, y pairs; the text's anchor position
    std::string text;
    // Where the text's position sits on its box: 1 top centre, 3 right centre, 5 centre, as the
    // platform numbers its anchor points.
    int anchor = 0;
    cadGraphicAttribute attribute;
};

class cad2DCustomRep {
public:
    void AddGP(cad2DGP gp) { m_gps.push_back(std::move(gp)); }
    const std::vector<cad2DGP>& GetGPs() const { return m_gps; }

private:
    std::vector<cad2DGP> m_gps;
};

// A node of the 2D layer owning its child reps.
class cad2DBagRep {
public:
    cad2DCustomRep* AddChild(std::unique_ptr<cad2DCustomRep> rep) {
        m_children.push_back(std::move(rep));
        return m_children.back().get();
    }
    const std::vector<std::unique_ptr<cad2DCustomRep>>& GetChildren() const { return m_children; }

private:
    std::vector<std::unique_ptr<cad2DCustomRep>> m_children;
};

// Makes one primitive of a 2D rep pickable for its father command.
class cad2DManipulator {
public:
    cad2DManipulator(cadCommand* father, std::string name, const cad2DCustomRep* rep, int primitive)
        : m_father(father), m_name(std::move(name)), m_rep(rep), m_primitive(primitive) {}
    cadCommand* GetFather() const { return m_father; }
    const std::string& GetName() const { return m_name; }
    const cad2DCustomRep* GetRep() const { return m_rep; }
    int GetPrimitive() const { return m_primitive; }

private:
    cadCommand* m_father;
    std::string m_name;
    const cad2DCustomRep* m_rep;
    int m_primitive;
};

// The editor's 3D viewer: the reps it shows (not owned), its 2D layer, its size in pixels and its
// framing. Drawing is left to whoever presents it (a window, or an off-screen picture).
class cadViewer {
public:
    explicit cadViewer(int width = 800, int height = 600) : m_width(width), m_height(height) {}

    void AddRep(const cad3DCustomRep* rep) { m_reps.push_back(rep); }
    void RemoveRep(const cad3DCustomRep* rep);
    const std::vector<const cad3DCustomRep*>& GetReps() const { return m_reps; }
    void AddRep2D(const cad2DBagRep* bag) { m_bags.push_back(bag); }
    void RemoveRep2D(const cad2DBagRep* bag);
    const std::vector<const cad2DBagRep*>& GetReps2D() const { return m_bags; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    // Model point of the main 2D viewpoint at a pixel counted from the top left: one unit per pixel,
    // y upwards from the bottom edge.
    void PixelToModel2D(double px, double py, double& x, double& y) const {
        x = px;
        y = m_height - py;
    }

    // Frames the 3D view on a sphere; Reframe fits it to what is shown.
    void Frame(const std::array<float, 3>& centre, float radius) {
        m_centre = centre;
        m_radius = radius;
        ++m_frames;
    }
    void Reframe() { ++m_frames; }
    const std::array<float, 3>& GetFrameCentre() const { return m_centre; }
    float GetFrameRadius() const { return m_radius; }
    int GetFrameCount() const { return m_frames; }
    void Draw() { ++m_draws; }
    int GetDrawCount() const { return m_draws; }

private:
    int m_width;
    int m_height;
    std::vector<const cad3DCustomRep*> m_reps;
    std::vector<const cad2DBagRep*> m_bags;
    std::array<float, 3> m_centre = {0, 0, 0};
    float m_radius = 1;
    int m_frames = 0;
    int m_draws = 0;
};
