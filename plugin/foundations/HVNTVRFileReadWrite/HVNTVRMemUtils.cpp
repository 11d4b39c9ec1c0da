/*
 * Estimates from the triangle count in a geometry file's header whether its load fits in memory.
 * CheckMemoryStatus reads the count, picks the budget and leaves the comparison to Fits.
 */
#include "HVNTVRMemUtils.h"

#include <charconv>
#include <fstream>

#include "HVNTVRReadGeom.h"
#include "cadMsgCatalog.h"
#include "cadSession.h"

namespace {
// The standalone program's budget, and the memory each million triangles takes there and here (MB).
constexpr float kOutsideAvailableMB = 2048.0f;
constexpr float kOutsideMBPerMillion = 1200.0f;
constexpr float kInsideMBPerMillion = 800.0f;
} // namespace

bool HVNTVRMemUtils::Fits(int triangles, unsigned char outside, float availableInsideMB) {
    const float available = outside ? kOutsideAvailableMB : availableInsideMB;
    const float factor = outside ? kOutsideMBPerMillion : kInsideMBPerMillion;
    // For example, 2,000,000 triangles outside need 2400 MB and do not fit in 2048, while
    // 1,500,000 need 1800 MB and do.
    const float needed = static_cast<float>(triangles) / 1000000.0f * factor;
    return available > needed;
}

float HVNTVRMemUtils::GetAvailableInsideMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        size_t from = line.find_first_of("0123456789");
        if (from == std::string::npos) return 0.0f;
        long long kb = 0;
        // Parsing stops at the first character that is no digit, so the unit is left out. A figure
        // of 2048000 kB becomes 2000 MB.
        std::from_chars(line.data() + from, line.data() + line.size(), kb);
        return static_cast<float>(static_cast<double>(kb) / 1024.0);
    }
    return 0.0f;
}

HRESULT HVNTVRMemUtils::CheckMemoryStatus(const std::string& geomFile, const std::string& text,
                                          unsigned char outside) {
    int triangles = 0;
    if (!HVNTVRReadGeom::ReadNumTriangles(geomFile.c_str(), triangles)) return S_OK;
    // Outside, Fits uses its fixed budget and ignores the 0 passed here.
    if (Fits(triangles, outside, outside ? 0.0f : GetAvailableInsideMB())) return S_OK;
    cadSession& session = cadSession::Get();
    if (session.HasMainWindow()) {
        const char* key = outside ? "ErrorMessage.MemoryConstraint.OutsideCatia"
                                  : "ErrorMessage.MemoryConstraint.InsideCatia";
        session.Notify(cadMsgCatalog::BuildMessage("HVNTVRGeneralUtils", "ErrorMessage.Title", ""),
                       cadMsgCatalog::BuildMessage("HVNTVRGeneralUtils", key, "") + text);
    }
    // The load is refused even when no window could show the message.
    return E_FAIL;
}
