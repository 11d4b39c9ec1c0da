#pragma once
// The voxel comparator as a tool of the program: it asks for two body files with per-facet thickness,
// opens an empty document window for them and shows the range of the voxel-wise difference.

#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"

#include <memory>
#include <string>

class VoxResultDlg;
class pexVoxelComparison;

class pexVocView : public qmMetaView {
public:
    using qmMetaView::qmMetaView;
    // Nothing of the comparison is drawn: the view is cleared to white.
    void OnPresent() override;
};

class pexVocDoc : public qmMetaDoc {
public:
    pexVocDoc(CNativeTVDoc* document, qmMetaTool* tool);
    ~pexVocDoc() override;

    qmMetaView* CreateView(CNativeTVView* view) override;
    // Replaces the comparison; false after "Cannot read " with the path of an input that gave no body.
    bool SetInputs(const std::string& currentPath, const std::string& basePath, double resolution);
    // The grid and both bodies' facets; false without a comparison or a grid.
    bool Compute() override;
    // The result dialog, made on first use with the comparison's range; later calls only show it.
    void ShowResults();

    pexVoxelComparison* GetComparison() const { return m_comparison.get(); }
    VoxResultDlg* GetResultDialog() const { return m_resultDlg.get(); }

private:
    std::unique_ptr<pexVoxelComparison> m_comparison;
    std::unique_ptr<VoxResultDlg> m_resultDlg;
};

class pexToolVoxelComparator : public qmMetaTool {
public:
    static constexpr int kStartId = 32794;
    using qmMetaTool::qmMetaTool;

    void GetName(std::string& out) const override { out = "Voxel Comparator"; }
    // kStartId runs the comparator; other ids do nothing.
    void Start(int commandId) override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    // The browse dialog, a new document window, the comparison and its result.
    void RunComparator();
};

std::unique_ptr<qmMetaTool> pexMakeVoxelComparator(CNativeTVApp* app);
