#pragma once
// The document's list of report entries (Add to Report appends to it); the shell only asks whether it
// holds one.

#include <memory>
#include <vector>

class tvReportEntry {
public:
    virtual ~tvReportEntry() = default;
};

class tvReportStore {
public:
    void Add(std::unique_ptr<tvReportEntry> entry) { m_entries.push_back(std::move(entry)); }
    bool HasEntry() const { return !m_entries.empty(); }
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::unique_ptr<tvReportEntry>> m_entries;
};
