#include "tckCriticalRegionList.h"

#include "tckCriticalRegion.h"
#include "tvCriticalRegionHost.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "tvDisplayPrecision.h"

#include <GL/gl.h>

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace {
constexpr GLbitfield kRegionAttribs = GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_ACCUM_BUFFER_BIT |
                                      GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_STIPPLE_BIT;

// Facets the thickness checker's edge filter or the display pass set aside are never part of a region.
bool IsExcluded(const hvpexLibFacet& f) {
    return f.IsVisited() || const_cast<hvpexLibFacet&>(f).GetHighlight();
}

std::string Title(size_t n) {
    return "Area." + std::to_string(n);
}

// The faces a representative's merge test compares: its own face and its opposite facet's face. Face
// ids count within a body, so the bodies take part: regions of two parts never merge by their numbers.
struct FacePair {
    bool valid = false;
    const hvpexLibBody* ownBody = nullptr;
    const hvpexLibBody* oppositeBody = nullptr;
    int own = 0, opposite = 0;
    bool operator==(const FacePair& o) const {
        return valid && o.valid && own == o.own && opposite == o.opposite && ownBody == o.ownBody &&
               oppositeBody == o.oppositeBody;
    }
};

FacePair FacePairOf(const hvpexLibFacet* rep) {
    const hvpexLibFacet* opp = rep ? rep->GetOppositeFacet() : nullptr;
    if (!opp || !rep->GetFace() || !opp->GetFace()) return {};
    return {true, rep->GetFace()->GetBody(), opp->GetFace()->GetBody(), rep->GetFace()->Id(),
            opp->GetFace()->Id()};
}
} // namespace

tckCriticalRegionList::tckCriticalRegionList(tvICriticalRegionHost* host) : tvCriticalRegionList(host) {}

tckCriticalRegionList::~tckCriticalRegionList() = default;

tvCriticalRegion* tckCriticalRegionList::NewRegion(const std::string& title) {
    return new tckCriticalRegion(title, Host() ? Host()->GetActiveCamera() : nullptr, Host());
}

void tckCriticalRegionList::FindBelow(float cut) {
    const double limit = static_cast<double>(cut) - tvGetHalfUnitTolerance();
    Find([limit](double v) { return v < limit; }, true);
}

void tckCriticalRegionList::FindAbove(float cut) {
    const double limit = static_cast<double>(cut) + tvGetHalfUnitTolerance();
    Find([limit](double v) { return v > limit; }, false);
}

void tckCriticalRegionList::FindBetween(float low, float high) {
    const double tol = tvGetHalfUnitTolerance();
    const double lo = static_cast<double>(low) + tol, hi = static_cast<double>(high) - tol;
    Find([lo, hi](double v) { return lo < v && v < hi; }, false);
}

void tckCriticalRegionList::Find(const std::function<bool(double)>& inRange, bool maxFirst) {
    auto& regions = Regions();
    const size_t first = regions.size();
    if (Host()) Host()->DisableMeshColors();
    hvpexLibrary* library = Host() ? Host()->GetLibrary() : nullptr;

    // The candidates are kept apart from the facets' own flags: the visited flag already carries the
    // edge filter's mark, and a flood through it would take excluded facets into regions.
    std::vector<hvpexLibFacet*> seeds;
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int fi = 0; fi < body->GetFaceCount(); ++fi) {
            hvpexLibFace* face = body->GetFace(fi);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* f = face->GetFacet(k);
                const double v = f->GetDisplayValue();
                if (v > 0 && inRange(v) && !IsExcluded(*f)) seeds.push_back(f);
            }
        }
    }
    std::unordered_set<const hvpexLibFacet*> candidates(seeds.begin(), seeds.end());

    std::deque<hvpexLibFacet*> queue;
    for (hvpexLibFacet* seed : seeds) {
        if (!candidates.erase(seed)) continue;
        auto region = std::unique_ptr<tvCriticalRegion>(NewRegion(Title(regions.size())));
        region->AddFacet(seed);
        queue.push_back(seed);
        while (!queue.empty()) {
            hvpexLibFacet* f = queue.front();
            queue.pop_front();
            for (int i = 0; i < 3; ++i) {
                hvpexLibVertex* v = f->GetVertex(i);
                for (int n = 0; n < v->IncidentCount(); ++n) {
                    hvpexLibFacet* g = v->IncidentFacet(n);
                    if (!candidates.erase(g)) continue;
                    region->AddFacet(g);
                    queue.push_back(g);
                }
            }
        }
        region->ComputeArea();
        region->UpdateColorAndBuffers();
        regions.push_back(std::move(region));
    }
    for (size_t i = first; i < regions.size(); ++i)
        regions[i]->ComputeExtremes(maxFirst);
    MergeFrom(first, maxFirst);
    Sort();
}

void tckCriticalRegionList::MergeFrom(size_t first, bool maxFirst) {
    auto& regions = Regions();
    const size_t n = regions.size();
    if (n - first < 2) return;
    // Which new region holds a facet, so the facing test is a look-up rather than a scan of the facets.
    std::unordered_map<const hvpexLibFacet*, size_t> owner;
    // A merged region's representative is the first facet of the extreme over both regions (its own
    // facets come first), so it follows from the two without a rescan; the regions are rebuilt once at
    // the end, which gives what a rebuild after every merge would.
    struct Candidate {
        const hvpexLibFacet* rep = nullptr;
        float value = 0.0f;
        FacePair pair;
        bool alive = true, merged = false;
    };
    std::vector<Candidate> c(n);
    for (size_t i = first; i < n; ++i) {
        tvCriticalRegion& r = *regions[i];
        for (hvpexLibFacet* f : r.Facets())
            owner.emplace(f, i);
        c[i].rep = r.GetRepresentative();
        c[i].value = maxFirst ? r.GetMin() : r.GetMax();
        c[i].pair = FacePairOf(c[i].rep);
    }
    auto ownerOf = [&](const hvpexLibFacet* f) {
        auto it = f ? owner.find(f) : owner.end();
        return it == owner.end() ? n : it->second;
    };
    for (size_t i = first; i < n; ++i) {
        if (!c[i].alive) continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!c[j].alive) continue;
            const hvpexLibFacet* ri = c[i].rep;
            const hvpexLibFacet* rj = c[j].rep;
            const bool facing =
                ri && rj && ownerOf(ri->GetOppositeFacet()) == j && ownerOf(rj->GetOppositeFacet()) == i;
            if (!facing && !(c[i].pair == c[j].pair)) continue;
            for (hvpexLibFacet* f : regions[j]->Facets())
                owner[f] = i;
            regions[i]->AppendFacetsOf(*regions[j]);
            if (maxFirst ? c[j].value < c[i].value : c[j].value > c[i].value) {
                c[i].rep = c[j].rep;
                c[i].value = c[j].value;
                c[i].pair = c[j].pair;
            }
            c[i].merged = true;
            if (GetSelected() == regions[j].get()) SetSelected(nullptr);
            regions[j].reset();
            c[j].alive = false;
        }
    }
    size_t out = first;
    for (size_t i = first; i < n; ++i) {
        if (!c[i].alive) continue;
        if (c[i].merged) regions[i]->Rebuild(maxFirst);
        regions[out++] = std::move(regions[i]);
    }
    regions.resize(out);
    for (size_t i = first; i < regions.size(); ++i)
        regions[i]->SetTitle(Title(i));
}

void tckCriticalRegionList::DrawAll(bool forPicking) {
    auto& regions = Regions();
    if (regions.empty()) return;
    const bool twoPass = Host() && Host()->GetTwoPass();
    glPushAttrib(kRegionAttribs);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < regions.size(); ++i) {
        if (forPicking) glLoadName(static_cast<GLuint>(i));
        regions[i]->Draw(twoPass);
    }
    if (!forPicking && GetSelected()) GetSelected()->DrawSelected(twoPass);
    glPopAttrib();
}

void tckCriticalRegionList::Draw() {
    DrawAll(false);
}

void tckCriticalRegionList::DrawForPicking() {
    DrawAll(true);
}
