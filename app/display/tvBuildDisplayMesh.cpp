/*
 * Turns the facets of toolkit bodies into a tvDisplayMesh. Both public functions end in BuildFrom,
 * which walks bodies, faces and facets and feeds their corners to the caller's tvMeshBuilder; they
 * differ in where the bodies come from and in the two lambdas that read a facet's value and hidden
 * flag. The builder is reset at the start, so one builder can serve several meshes in turn.
 */
#include "tvBuildDisplayMesh.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "tvDisplayMesh.h"
#include "tvMeshBuilder.h"

#include <cmath>
#include <vector>

namespace {

tvVector3f ToFloats(const hvpexVec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Every facet of the bodies, face by face, with the value and hidden flag the caller takes from it.
template <class ValueFn, class HiddenFn>
std::unique_ptr<tvDisplayMesh> BuildFrom(tvMeshBuilder& builder, const std::vector<hvpexLibBody*>& bodies,
                                         ValueFn value, HiddenFn hidden) {
    builder.Reset();
    size_t positions = 0;
    for (hvpexLibBody* body : bodies)
        if (body) positions += static_cast<size_t>(body->GetVertexCount());
    // Only a size hint: the mesh can end up with more vertices, since corners split at creases,
    // faces and chunk borders.
    builder.Reserve(positions);
    for (hvpexLibBody* body : bodies) {
        if (!body) continue;
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            // Has to precede the face's facets: corners at one position but in different faces
            // stay separate vertices.
            builder.NextFace();
            for (int i = 0; i < face->GetFacetCount(); ++i) {
                hvpexLibFacet* facet = face->GetFacet(i);
                tvVector3f normal = ToFloats(facet->Normal());
                const float length =
                    std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
                // A zero normal stays zero; dividing it by its length would put NaN into the mesh.
                if (length > 0.0f) normal /= length;
                tvMeshBuilder::Corner corners[3];
                for (int c = 0; c < 3; ++c)
                    corners[c] = {normal, ToFloats(facet->GetVertex(c)->Position())};
                builder.AddFacet(corners, static_cast<float>(value(*facet)), hidden(*facet));
            }
        }
    }
    return builder.Build();
}

} // namespace

std::unique_ptr<tvDisplayMesh> tvBuildDisplayMesh(tvMeshBuilder& builder, const hvpexLibrary& library) {
    std::vector<hvpexLibBody*> bodies;
    for (int b = 0; b < library.GetBodyCount(); ++b)
        bodies.push_back(library.GetBody(b));
    return BuildFrom(
        builder, bodies, [](hvpexLibFacet& f) { return f.GetDisplayValue(); },
        [](hvpexLibFacet& f) { return f.IsVisited() || f.GetHighlight(); });
}

std::unique_ptr<tvDisplayMesh> tvBuildReferenceDisplayMesh(tvMeshBuilder& builder,
                                                           const std::vector<hvpexLibBody*>& bodies) {
    return BuildFrom(
        builder, bodies, [](hvpexLibFacet& f) { return f.GetValue(); },
        [](hvpexLibFacet& f) { return f.IsVisited() != 0; });
}
