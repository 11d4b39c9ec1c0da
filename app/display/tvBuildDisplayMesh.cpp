#include "tvBuildDisplayMesh.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "tvDisplayMesh.h"
#include "tvMeshBuilder.h"

#include <cmath>

namespace {

tvVector3f ToFloats(const hvpexVec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

} // namespace

std::unique_ptr<tvDisplayMesh> tvBuildDisplayMesh(tvMeshBuilder& builder, const hvpexLibrary& library) {
    builder.Reset();
    size_t positions = 0;
    for (int b = 0; b < library.GetBodyCount(); ++b)
        if (hvpexLibBody* body = library.GetBody(b)) positions += static_cast<size_t>(body->GetVertexCount());
    builder.Reserve(positions);
    for (int b = 0; b < library.GetBodyCount(); ++b) {
        hvpexLibBody* body = library.GetBody(b);
        if (!body) continue;
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            builder.NextFace();
            for (int i = 0; i < face->GetFacetCount(); ++i) {
                hvpexLibFacet* facet = face->GetFacet(i);
                tvVector3f normal = ToFloats(facet->Normal());
                const float length =
                    std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
                if (length > 0.0f) normal /= length;
                tvMeshBuilder::Corner corners[3];
                for (int c = 0; c < 3; ++c)
                    corners[c] = {normal, ToFloats(facet->GetVertex(c)->Position())};
                const bool hidden = facet->IsVisited() || facet->GetHighlight();
                builder.AddFacet(corners, static_cast<float>(facet->GetDisplayValue()), hidden);
            }
        }
    }
    return builder.Build();
}
