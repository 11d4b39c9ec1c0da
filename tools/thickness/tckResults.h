#pragma once
// The thickness checker's result holder: after each run, restore or option change it applies the edge
// filter of the sphere method, rebuilds the display mesh, finds the model's range, answers averages and
// writes the debug dumps. The results themselves stay in the facets; excluded facets (edge-filter mark in
// the visited flag, or the display pass's highlight) count in no statistic.

#include <string>

class hvpexLibBody;
class hvpexLibFacet;
class hvpexLibrary;
class tckDoc;
class tckRunLog;

// A facet that counts in statistics, band areas and region seeds.
bool tckIsCounted(hvpexLibFacet& facet);

class tckResults {
public:
    // Neither is owned; the run record may be null.
    tckResults(tckDoc* doc, tckRunLog* log);

    void AttachRunLog(tckRunLog* log) { m_log = log; }
    tckRunLog* GetRunLog() const { return m_log; }

    // Writes both only when the range is valid.
    void GetRange(double& min, double& max) const;
    bool HasValidRange() const { return m_min != kNoMin && m_max != kNoMax; }
    // Mean of the counted display values above 0; 0 without any.
    double GetAverage() const;
    // The same within lo - tol < v < hi + tol (the display's half-unit tolerance).
    double GetAverageInRange(double lo, double hi) const;
    // The facet with that id in the first face of the body that has one; null for a null body.
    static hvpexLibFacet* FindFacet(hvpexLibBody* body, int id);

    void ClearMarks();
    // Marks cleared, every facet result reset, the run record detached.
    void Release();

    // The toolkit part of a run: measures every body by library position with the dialog's method; the
    // toolkit's code (0 done, 1 cancelled, 3001 no valid grid...). Nothing is measured in import mode.
    int Measure();
    // After every successful run, restore and option change.
    void PostProcess();
    // Marks border facets of the sphere method whose sphere lands on their own face (threshold t).
    void ApplyEdgeFilter(double threshold);
    // The per-face statistics (".tckf") and the per-facet table (".tck"), to the given paths; a path
    // that is empty or cannot be created is skipped.
    void WriteFaceDump(const std::string& path) const;
    void WriteFacetDump(const std::string& path, const std::string& faceDumpPath, bool detail) const;

    static constexpr double kNoMin = 1e9;
    static constexpr double kNoMax = -1e9;

private:
    hvpexLibrary* Library() const;
    int OperationCode() const;

    tckDoc* m_doc;    // not owned
    tckRunLog* m_log; // not owned
    double m_min = -1.0;
    double m_max = -1.0;
};
