#pragma once
// Every facet of every section face of every body, in the order the dump, the colour records, the range
// and the drawing all use (body, section face, facet).

#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexSectionFace.h"

template <class Fn> void Sec3DForEachSectionFacet(hvpexLibrary* library, Fn fn) {
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int s = 0; s < body->GetSectionFaceCount(); ++s) {
            hvpexSectionFace* face = body->GetSectionFace(s);
            for (int k = 0; k < face->GetFacetCount(); ++k)
                fn(body, face, face->GetFacet(k));
        }
    }
}

// The count of section facets.
int Sec3DCountSectionFacets(hvpexLibrary* library);
