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

tckCriticalRegionList::tckCriticalRegionList(tvICriticalRegionHost* host) : tvFacetRegionList(host) {}

tckCriticalRegionList::~tckCriticalRegionList() = default;

tvCriticalRegion* tckCriticalRegionList::NewRegion(const std::string& title) {
    return new tckCriticalRegion(title, Host() ? Host()->GetActiveCamera() : nullptr, Host());
}

void tckCriticalRegionList::ForEachFace(hvpexLibBody& body,
                                        const std::function<void(hvpexLibFace&, int)>& fn) {
    for (int fi = 0; fi < body.GetFaceCount(); ++fi)
        fn(*body.GetFace(fi), fi);
}

bool tckCriticalRegionList::IsCandidate(const hvpexLibFacet& facet) const {
    return !IsExcluded(facet);
}

tvCriticalRegion* tckCriticalRegionList::MakeRegion(const std::string& title, int, int) {
    return NewRegion(title);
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
        regions[i]->SetTitle(tvRegionTitle(i));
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
