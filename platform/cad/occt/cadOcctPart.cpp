/*
 * Fills a part document with solid bodies from a text recipe or a STEP file, restores one from a
 * saved document, and exports bodies to STEP. A recipe is first parsed into named shapes, built
 * from primitives or from earlier shapes, and only a complete parse is turned into bodies with
 * their features. A saved document is reopened by rebuilding its geometry source and matching
 * bodies by alias. The entry points return 1 on success, or 0 with the reason in error.
 */
#include "cadOcctPart.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include "cadOcctSolid.h"

namespace {

using FaceFeatures = std::vector<std::pair<TopoDS_Shape, std::string>>;

struct Shape {
    std::string name;
    std::string type;
    TopoDS_Shape shape;
    FaceFeatures faces;            // each face of the shape with the feature that made it
    std::vector<std::string> uses; // operand shapes of a boolean
};

struct Recipe {
    std::vector<Shape> shapes;
    // FillDocument pairs entry i with the part's body i, so the order matters.
    std::vector<std::pair<std::string, std::string>> bodies; // alias, shape

    // The pointer leads into shapes and may dangle once that vector grows. Names are unique, as
    // ParseRecipe refuses a second definition.
    const Shape* Find(const std::string& name) const {
        for (const Shape& s : shapes)
            if (s.name == name) return &s;
        return nullptr;
    }
};

// The whole token must be a number: "1.5mm" stops early and fails, "1e999" is out of range, and
// "inf" or "nan" parse but are not finite. A leading plus sign is refused by from_chars.
bool ParseNumber(const std::string& token, double& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

FaceFeatures AllFaces(const TopoDS_Shape& shape, const std::string& feature) {
    FaceFeatures out;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        out.emplace_back(ex.Current(), feature);
    return out;
}

// Faces of a boolean's result keep the feature of the operand face they come from; faces the operation
// made from nothing belong to the boolean feature.
FaceFeatures History(BRepAlgoAPI_BooleanOperation& op, const Shape& a, const Shape& b,
                     const std::string& self) {
    // Pairs the faces that the operands pass on with the features already recorded for them, so
    // the wall of a hole cut by cylinder C still belongs to C after further booleans.
    FaceFeatures traced;
    for (const Shape* operand : {&a, &b})
        for (const auto& [face, feature] : operand->faces) {
            if (op.IsDeleted(face)) continue;
            const TopTools_ListOfShape& mods = op.Modified(face);
            // A face neither deleted nor modified passes into the result as it is; one cut into
            // pieces gives an entry per piece.
            if (mods.IsEmpty()) traced.emplace_back(face, feature);
            for (const TopoDS_Shape& m : mods)
                traced.emplace_back(m, feature);
        }
    FaceFeatures out;
    for (TopExp_Explorer ex(op.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        // IsSame ignores orientation, so a tool face that a cut turns round is still found. Where
        // both operands trace to one face, the first operand's feature wins.
        std::string feature = self;
        for (const auto& [face, f] : traced)
            if (face.IsSame(ex.Current())) {
                feature = f;
                break;
            }
        out.emplace_back(ex.Current(), feature);
    }
    return out;
}

std::string Capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// Expects v to hold the count kPrimitiveArgs gives for the kind, as it is indexed without a size
// check, and takes any kind other than the first three as a torus. Failures use the comma operator
// to set why and return false.
bool MakePrimitive(const std::string& kind, const std::vector<double>& v, TopoDS_Shape& out,
                   std::string& why) {
    auto positive = [&](std::initializer_list<size_t> at) {
        for (size_t i : at)
            if (!(v[i] > 0.0)) return false;
        return true;
    };
    auto axis = [&](gp_Ax2& ax) {
        gp_Vec d(v[3], v[4], v[5]);
        // gp_Dir throws on a vector of no length, so this is tested first. Otherwise only the
        // direction counts: (0, 0, 2) and (0, 0, 1) give the same axis.
        if (d.Magnitude() < 1e-12) return false;
        ax = gp_Ax2(gp_Pnt(v[0], v[1], v[2]), gp_Dir(d));
        return true;
    };
    gp_Ax2 ax;
    if (kind == "box") {
        if (!positive({3, 4, 5})) return why = "box sizes must be positive", false;
        out = BRepPrimAPI_MakeBox(gp_Pnt(v[0], v[1], v[2]), v[3], v[4], v[5]).Shape();
    } else if (kind == "cylinder") {
        if (!axis(ax)) return why = "the axis has no length", false;
        if (!positive({6, 7})) return why = "radius and height must be positive", false;
        out = BRepPrimAPI_MakeCylinder(ax, v[6], v[7]).Shape();
    } else if (kind == "sphere") {
        if (!positive({3})) return why = "the radius must be positive", false;
        out = BRepPrimAPI_MakeSphere(gp_Pnt(v[0], v[1], v[2]), v[3]).Shape();
    } else {
        if (!axis(ax)) return why = "the axis has no length", false;
        // A minor radius that reached the major one would make the tube meet itself at the axis.
        if (!positive({6, 7}) || !(v[7] < v[6])) return why = "need major > minor > 0", false;
        out = BRepPrimAPI_MakeTorus(ax, v[6], v[7]).Shape();
    }
    return true;
}

// Builds each statement's shape as soon as its line is read, so a statement can use only shapes
// defined above it, which also keeps the uses links free of cycles. On failure recipe may be
// partly filled.
bool ParseRecipe(const std::string& text, Recipe& recipe, std::string& error) {
    static const std::map<std::string, size_t> kPrimitiveArgs = {
        {"box", 6}, {"cylinder", 8}, {"sphere", 4}, {"torus", 8}};
    static const std::map<std::string, std::string> kBooleanTypes = {
        {"fuse", "Add"}, {"cut", "Remove"}, {"common", "Intersect"}};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the text.
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> t;
        for (std::string w; words >> w;)
            t.push_back(w);
        if (t.empty()) continue;
        const std::string& kind = t[0];
        if (t.size() < 2) return fail("\"" + kind + "\" needs a name");
        const std::string& name = t[1];
        if (kind == "body") {
            if (t.size() != 3) return fail("body needs an alias and a shape");
            if (!recipe.Find(t[2])) return fail("unknown shape \"" + t[2] + "\"");
            for (const auto& b : recipe.bodies)
                if (b.first == name) return fail("body \"" + name + "\" is declared twice");
            recipe.bodies.emplace_back(name, t[2]);
            continue;
        }
        if (recipe.Find(name)) return fail("shape \"" + name + "\" is defined twice");
        Shape s;
        s.name = name;
        try {
            if (auto p = kPrimitiveArgs.find(kind); p != kPrimitiveArgs.end()) {
                // The statement word and the name come before the numbers: "cylinder C 0 0 0 0 0 1
                // 2 10" has 8 + 2 = 10 words and makes radius 2, height 10.
                if (t.size() != p->second + 2)
                    return fail(kind + " needs " + std::to_string(p->second) + " numbers");
                std::vector<double> v(p->second);
                for (size_t i = 0; i < v.size(); ++i)
                    if (!ParseNumber(t[i + 2], v[i])) return fail("\"" + t[i + 2] + "\" is not a number");
                std::string why;
                if (!MakePrimitive(kind, v, s.shape, why)) return fail(why);
                s.type = Capitalised(kind);
                s.faces = AllFaces(s.shape, name);
            } else if (auto b = kBooleanTypes.find(kind); b != kBooleanTypes.end()) {
                if (t.size() != 4) return fail(kind + " needs a name and two shapes");
                const Shape* a = recipe.Find(t[2]);
                const Shape* c = recipe.Find(t[3]);
                if (!a || !c) return fail("unknown shape \"" + (a ? t[3] : t[2]) + "\"");
                std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
                if (kind == "fuse")
                    op = std::make_unique<BRepAlgoAPI_Fuse>(a->shape, c->shape);
                else if (kind == "cut")
                    op = std::make_unique<BRepAlgoAPI_Cut>(a->shape, c->shape);
                else
                    op = std::make_unique<BRepAlgoAPI_Common>(a->shape, c->shape);
                if (!op->IsDone() || op->HasErrors()) return fail(kind + " failed");
                s.shape = op->Shape();
                s.type = b->second;
                // Names rather than pointers, because adding to shapes can move its elements.
                s.uses = {a->name, c->name};
                s.faces = History(*op, *a, *c, name);
            } else {
                return fail("unknown statement \"" + kind + "\"");
            }
        } catch (const Standard_Failure& e) {
            return fail(kind + " failed: " + e.GetMessageString());
        }
        recipe.shapes.push_back(std::move(s));
    }
    if (recipe.shapes.empty()) return error = "the recipe defines no shape", false;
    if (recipe.bodies.empty()) recipe.bodies.emplace_back("PartBody", recipe.shapes.back().name);
    return true;
}

// The features that built a shape, in definition order.
void CollectFeatures(const Recipe& recipe, const std::string& name, std::set<std::string>& out) {
    if (!out.insert(name).second) return;
    if (const Shape* s = recipe.Find(name))
        for (const std::string& u : s->uses)
            CollectFeatures(recipe, u, out);
}

// Works in two passes, because finding who consumes a body needs the features of all bodies. If D
// cuts cylinder C from box B, a body on D gets the features B, C and D; a second body on C is then
// marked as an operand with consumer D, since D uses C.
void FillDocument(const Recipe& recipe, cadDocument& document) {
    cadPart* part = document.GetPart();
    for (const auto& [alias, shapeName] : recipe.bodies) {
        const Shape* s = recipe.Find(shapeName);
        cadBody* body = part->AddBody(alias);
        std::set<std::string> used;
        CollectFeatures(recipe, shapeName, used);
        // The set is sorted by name, so the walk over recipe.shapes is what gives definition
        // order.
        for (const Shape& f : recipe.shapes)
            if (used.count(f.name)) body->AddFeature({f.name, f.type});
        body->SetSolid(std::make_shared<cadOcctSolid>(s->shape, s->faces, s->name));
    }
    // A body whose result another body's boolean consumes is that boolean's operand.
    for (int i = 0; i < part->GetBodyCount(); ++i) {
        cadBody* operand = part->GetBody(i);
        const std::string& shape = recipe.bodies[i].second;
        for (int j = 0; j < part->GetBodyCount(); ++j) {
            if (j == i) continue;
            for (const cadShapeFeature& f : part->GetBody(j)->GetFeatures()) {
                const Shape* s = recipe.Find(f.name);
                if (s && std::find(s->uses.begin(), s->uses.end(), shape) != s->uses.end()) {
                    operand->SetBooleanOperand(true);
                    operand->SetConsumer(f.name);
                }
            }
        }
    }
}

// Makes a body of each solid, named PartBody, Body.2, Body.3 and so on as the explorer meets them.
// cadOpenPartDocument matches by alias, so another naming scheme would no longer fit documents
// already saved.
int OpenStep(const std::string& path, cadDocument& document, std::string& error) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return error = "cannot read STEP file " + path, 0;
    if (reader.TransferRoots() == 0) return error = "the STEP file holds no shape", 0;
    TopoDS_Shape all = reader.OneShape();
    int n = 0;
    auto add = [&](const TopoDS_Shape& shape) {
        std::string alias = n == 0 ? "PartBody" : "Body." + std::to_string(n + 1);
        ++n;
        cadBody* body = document.GetPart()->AddBody(alias);
        body->AddFeature({alias, "Solid"});
        body->SetSolid(std::make_shared<cadOcctSolid>(shape, FaceFeatures(), alias));
    };
    for (TopExp_Explorer ex(all, TopAbs_SOLID); ex.More(); ex.Next())
        add(ex.Current());
    // Shells and faces outside solids still make a body, which the analysis then refuses.
    if (n == 0 && TopExp_Explorer(all, TopAbs_FACE).More()) add(all);
    if (n == 0) return error = "the STEP file holds no solid or face", 0;
    return 1;
}

// Only the path is lowered, so ext must be given in lower case; "A.STP" matches ".stp".
bool HasExtension(const std::string& path, const char* ext) {
    const size_t n = std::char_traits<char>::length(ext);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
    return true;
}

} // namespace

// The document is touched only after the whole text has parsed, so a recipe error leaves it as it
// was.
int cadBuildRecipe(const std::string& text, cadDocument& document, std::string& error) {
    Recipe recipe;
    if (!ParseRecipe(text, recipe, error)) return 0;
    FillDocument(recipe, document);
    return 1;
}

int cadOpenPart(const std::string& path, cadDocument& document, std::string& error) {
    int ok = 0;
    try {
        if (HasExtension(path, ".step") || HasExtension(path, ".stp")) {
            ok = OpenStep(path, document, error);
        } else {
            // Binary mode keeps carriage returns, which the word splitting in ParseRecipe drops as
            // white space.
            std::ifstream in(path, std::ios::binary);
            if (!in) return error = "cannot open " + path, 0;
            std::ostringstream text;
            text << in.rdbuf();
            ok = cadBuildRecipe(text.str(), document, error);
        }
    } catch (const Standard_Failure& e) {
        error = std::string("geometry error: ") + e.GetMessageString();
        ok = 0;
    }
    // Recorded on success only; cadOpenPartDocument reads it back to rebuild the solids.
    if (ok) document.SetGeometrySource(path);
    return ok;
}

// Rebuilds the geometry in a separate document and checks that each saved body has a partner there
// before loading the caller's document, so a missing source or body leaves that one untouched.
// Bodies found only in the source are ignored.
int cadOpenPartDocument(const std::string& path, cadDocument& document, std::string& error) {
    cadRef<cadDocument> saved = cadMake<cadDocument>();
    if (!saved->Load(path)) return error = path + " is not a part document", 0;
    cadRef<cadDocument> source = cadMake<cadDocument>();
    if (!cadOpenPart(saved->GetGeometrySource(), *source, error)) return 0;
    cadPart* part = saved->GetPart();
    for (int i = 0; i < part->GetBodyCount(); ++i) {
        const cadBody* from = source->GetPart()->FindBody(part->GetBody(i)->GetAlias());
        if (!from) return error = "the source has no body " + part->GetBody(i)->GetAlias(), 0;
    }
    // Loading into the caller's document now cannot fail: the file was just read.
    if (!document.Load(path)) return error = "cannot read " + path, 0;
    for (int i = 0; i < document.GetPart()->GetBodyCount(); ++i) {
        cadBody* body = document.GetPart()->GetBody(i);
        body->SetSolid(source->GetPart()->FindBody(body->GetAlias())->GetSolid());
    }
    return 1;
}

int cadWriteStep(const cadDocument& document, const std::string& path, std::string& error) {
    try {
        STEPControl_Writer writer;
        const cadPart* part = document.GetPart();
        for (int i = 0; i < part->GetBodyCount(); ++i) {
            const cadBody* body = part->GetBody(i);
            // An operand's shape is already worked into its consumer's result, so it is not
            // exported on its own.
            if (body->IsBooleanOperand()) continue;
            // A null solid and one of another class both give a null pointer here, and so share
            // the message.
            const auto* solid = dynamic_cast<const cadOcctSolid*>(body->GetSolid().get());
            if (!solid) return error = "the body " + body->GetAlias() + " has no solid", 0;
            if (writer.Transfer(solid->GetShape(), STEPControl_AsIs) != IFSelect_RetDone)
                return error = "cannot convert the body " + body->GetAlias(), 0;
        }
        // Written once all bodies are converted, so a failed conversion ends the call before this
        // write.
        if (writer.Write(path.c_str()) != IFSelect_RetDone) return error = "cannot write " + path, 0;
    } catch (const Standard_Failure& e) {
        return error = std::string("geometry error: ") + e.GetMessageString(), 0;
    }
    return 1;
}
