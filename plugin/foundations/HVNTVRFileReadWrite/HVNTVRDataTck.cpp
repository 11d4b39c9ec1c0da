/*
 * Allocates default-filled facet records; a new call frees the earlier array.
 */
#include "HVNTVRDataTck.h"

#include <algorithm>

tvStructTckFacet* HVNTVRDataTck::CreateFacets(int n) {
    m_capacity = std::max(n, 0);
    m_facets = std::make_unique<tvStructTckFacet[]>(static_cast<size_t>(m_capacity));
    return m_facets.get();
}
