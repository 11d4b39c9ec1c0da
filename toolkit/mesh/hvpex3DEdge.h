#pragma once

class hvpexLibVertex;

// Edge joining two vertices, shared by the two facets beside it. It is a value (the vertex pair), not an
// object of its own: two facets hold the same edge exactly when they hold both of its vertices, and a
// million-facet body does not pay for 1.5 million edge objects.
struct hvpex3DEdge {
    hvpexLibVertex* first = nullptr;
    hvpexLibVertex* second = nullptr;

    explicit operator bool() const { return first != nullptr; }
    hvpexLibVertex* Other(const hvpexLibVertex* v) const { return v == first ? second : first; }
    int Joins(const hvpexLibVertex* a, const hvpexLibVertex* b) const {
        return (first == a && second == b) || (first == b && second == a);
    }
    bool operator==(const hvpex3DEdge& o) const { return Joins(o.first, o.second) != 0; }
};
