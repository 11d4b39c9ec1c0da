/*
 * Tests whether an edge touches an axis-parallel rectangle in x and y, first by its end points and
 * then by its crossings with the four sides.
 */
#include "hvpexRectangle.h"

#include "hvpexEdge.h"
#include "hvpexTolerances.h"

int hvpexRectangle::IntersectsEdge(const hvpexEdge& edge) const {
    const double tol = kBoxSlack;
    const hvpexVec3 ends[2] = {edge.GetStart(), edge.GetEnd()};
    const hvpexVec3 &lo = GetMin(), &hi = GetMax();
    for (const hvpexVec3& p : ends)
        if (p.x >= lo.x - tol && p.x <= hi.x + tol && p.y >= lo.y - tol && p.y <= hi.y + tol) return 1;
    // Sides bottom, right, top, left: the edge must straddle the side's line and meet it within the side.
    for (int side = 0; side < 4; ++side) {
        bool horizontal = (side % 2) == 0;
        double line = side == 0 ? lo.y : side == 1 ? hi.x : side == 2 ? hi.y : lo.x;
        double a = horizontal ? ends[0].y : ends[0].x, b = horizontal ? ends[1].y : ends[1].x;
        bool straddles = (a <= line + tol && b >= line - tol) || (b <= line + tol && a >= line - tol);
        // An edge parallel to the side would divide by zero; if it passes through the rectangle,
        // the perpendicular sides catch it.
        if (!straddles || a == b) continue;
        // For the rectangle (0, 0) to (2, 2) and the edge (-1, 1) to (3, 1), the right side gives
        // t = 0.75 and along = 1, a hit.
        double t = (line - a) / (b - a);
        double along =
            horizontal ? ends[0].x + t * (ends[1].x - ends[0].x) : ends[0].y + t * (ends[1].y - ends[0].y);
        double from = horizontal ? lo.x : lo.y, to = horizontal ? hi.x : hi.y;
        if (along >= from - tol && along <= to + tol) return 1;
    }
    return 0;
}
