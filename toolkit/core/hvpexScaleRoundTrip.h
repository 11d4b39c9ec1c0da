#pragma once

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "hvpexVec3.h"

// A scale by a factor and back by its inverse, as a scaled pass and its way back move the geometry: a
// coordinate multiplied there and back need not come back bit for bit.
class hvpexScaleRoundTrip {
public:
    explicit hvpexScaleRoundTrip(double factor) : m_factor(factor), m_back(1.0 / factor) {}

    // p as the two scales leave it, each coordinate multiplied as the geometry's own scales multiply it.
    hvpexVec3 ThereAndBack(hvpexVec3 p) const {
        p *= m_factor;
        p *= m_back;
        return p;
    }
    bool ComesBack(const hvpexVec3& p) const { return SameBits(ThereAndBack(p), p); }
    static bool SameBits(const hvpexVec3& a, const hvpexVec3& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    // The points of a set that the round trip would move, by their place in the set, kept before it and put
    // back after it.
    class Kept {
    public:
        void Add(const hvpexScaleRoundTrip& trip, size_t at, const hvpexVec3& p) {
            if (!trip.ComesBack(p)) m_points.emplace_back(at, p);
        }
        // put(at, p) for each kept point whose place still holds it as the round trip left it; now(at) gives
        // the place's point (every place kept must still be there). A place given another point meanwhile
        // keeps it.
        template <class Now, class Put> void Return(const hvpexScaleRoundTrip& trip, Now now, Put put) const {
            for (const auto& [at, p] : m_points)
                if (SameBits(now(at), trip.ThereAndBack(p))) put(at, p);
        }

    private:
        std::vector<std::pair<size_t, hvpexVec3>> m_points;
    };

private:
    double m_factor, m_back;
};
