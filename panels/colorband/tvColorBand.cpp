/*
 * Keeps one table for the whole process from band kind to maker; registering a kind again replaces
 * its maker, and a missing or empty one yields null.
 */
#include "tvColorBand.h"

#include <map>

namespace {
std::map<int, tvColorBandMaker>& Makers() {
    static std::map<int, tvColorBandMaker> makers;
    return makers;
}
} // namespace

void tvRegisterColorBandKind(tvColorBandKind kind, tvColorBandMaker maker) {
    Makers()[static_cast<int>(kind)] = std::move(maker);
}

std::unique_ptr<tvColorBand> tvMakeColorBand(int kind, qmMetaDoc* document) {
    auto it = Makers().find(kind);
    return it == Makers().end() || !it->second ? nullptr : it->second(document);
}
