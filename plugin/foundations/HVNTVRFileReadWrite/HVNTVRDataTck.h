#pragma once

#include <cstdint>
#include <memory>

// The result file's common record (64 bytes on disk): 60 reserved bytes, then the facet record count.
struct tvStructTckCommonData {
    char reserved[60] = {};
    int32_t count = 0;
};

// One facet's result (32 bytes on disk), in body, face, facet order of the library.
struct tvStructTckFacet {
    double value = 0.0;    // display value when written, thickness when read back
    int32_t hitFace = -1;  // face (in the facet's body) of the opposite facet, -1 for none
    int32_t hitFacet = -1; // id of the opposite facet, -1 for none
    double contact = -1.0; // contact distance
    int32_t edgeFlag = 0;
    int32_t steepFlag = 0;
};

// File layout of the result file ".tck".
constexpr int kTckTagWidth = 10;
constexpr int kTckCommonSize = 64;
constexpr int kTckFacetSize = 32;

// The per-facet results of one run, ready for the result file.
class HVNTVRDataTck {
public:
    HVNTVRDataTck() = default;
    virtual ~HVNTVRDataTck() = default;
    HVNTVRDataTck(const HVNTVRDataTck&) = delete;
    HVNTVRDataTck& operator=(const HVNTVRDataTck&) = delete;

    tvStructTckCommonData& GetCommonData() { return m_common; }
    // Room for n records (default-filled), kept and returned; the count in the common record is the caller's.
    tvStructTckFacet* CreateFacets(int n);
    tvStructTckFacet* GetFacets() const { return m_facets.get(); }
    int GetFacetCapacity() const { return m_capacity; }

private:
    tvStructTckCommonData m_common;
    std::unique_ptr<tvStructTckFacet[]> m_facets;
    int m_capacity = 0;
};
