#pragma once

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"

template <class Fn> void Sec2DForEachEdge(hvpexLibrary* library, Fn&& fn) {
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int s = 0; s < body->GetSectionFaceCount(); ++s) {
            hvpexSectionFace* face = body->GetSectionFace(s);
            const int loops = 1 + face->GetInnerLoopCount();
            for (int l = 0; l < loops; ++l) {
                hvpexLoop* loop = Sec2DLoopOf(face, l);
                if (!loop || !loop->HasEdges()) continue;
                for (int e = 0; e < loop->GetEdgeCount(); ++e)
                    if (hvpexEdge* edge = loop->GetEdge(e)) fn(Sec2DEdgeName{b, s, l, e}, face, loop, edge);
            }
        }
    }
}
