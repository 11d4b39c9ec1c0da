#pragma once
// The document's list of report entries, in the order of adding (Add to Report appends, the Report
// Manager retitles and deletes). The shell only keeps and frees them; the report panels define what an
// entry holds.

#include <algorithm>
#include <memory>
#include <vector>

// The width of the picture Add to Report captures.
constexpr int kReportPictureWidth = 410;
// Its height for a client area of width x height: 410 x height / width, truncated; 0 for an empty area.
int tvReportPictureHeight(int width, int height);

class tvReportEntryBase {
public:
    virtual ~tvReportEntryBase() = default;
};

class tvReportStore {
public:
    // The store owns the entry from then on; a null entry is ignored.
    void Add(std::unique_ptr<tvReportEntryBase> entry) {
        if (entry) m_entries.push_back(std::move(entry));
    }
    // Deletes the entry; later ones move up. Nothing when it is not in the store.
    void Remove(const tvReportEntryBase* entry) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [entry](const auto& held) { return held.get() == entry; });
        if (it != m_entries.end()) m_entries.erase(it);
    }
    void Clear() { m_entries.clear(); }
    bool HasEntry() const { return !m_entries.empty(); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // Entry i in adding order; i must lie below Count().
    tvReportEntryBase* GetAt(int i) const { return m_entries[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<tvReportEntryBase>> m_entries;
};
