#pragma once
// The comparator's two dialogs: "Voxel Comparator: Browse files" for the inputs and the modeless
// "Voxel Comparator" result with the value range beside a colour legend.

#include "tvDialog.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class tvColorBandStaticCtrl;

// Resolution limits of the browse dialog, percent of the base body's longest extent.
constexpr double kVoxelMinResolution = 0.5, kVoxelMaxResolution = 100.0, kVoxelDefaultResolution = 5.0;

// The seven label texts from the top, "%4.*f %s" of min + k (max - min) / 8, k = 1..7.
std::vector<std::string> pexVoxelLabelTexts(double min, double max, int decimals, const std::string& unit);

class pexVoxelComparatorDlg : public tvDialog {
public:
    enum ControlId {
        kCurrentId = 1025,
        kBaseId = 1026,
        kResolutionId = 1027,
        kBrowseCurrentId = 1019,
        kBrowseBaseId = 1020
    };
    explicit pexVoxelComparatorDlg(QWidget* parent = nullptr);

    std::string CurrentPath() const;
    std::string BasePath() const;
    double Resolution() const { return m_resolution; }
    QLineEdit* CurrentEdit() const { return m_current; }
    QLineEdit* BaseEdit() const { return m_base; }
    QLineEdit* ResolutionEdit() const { return m_resolutionEdit; }

    // The resolution must be a number in 0.5 .. 100, the base file then the current file readable.
    void accept() override;

private:
    void Browse(QLineEdit* edit);

    QLineEdit* m_current;
    QLineEdit* m_base;
    QLineEdit* m_resolutionEdit;
    double m_resolution = kVoxelDefaultResolution;
};

class VoxResultDlg : public tvDialog {
public:
    enum ControlId {
        kLegendId = 1032,
        kTopId = 1033,
        kBottomId = 1034,
        kFirstLabelId = 1035,
        kCalculateId = 1030,
        kCloseId = 1031
    };
    // recompute runs the document's show-results and view clear again (Calculate).
    VoxResultDlg(double min, double max, std::function<void()> recompute, QWidget* parent = nullptr);

    void SetRange(double min, double max);
    void Calculate();
    const std::vector<QLabel*>& Labels() const { return m_labels; }
    tvColorBandStaticCtrl* Legend() const { return m_legend; }

private:
    void ShowTexts();

    std::string m_minText, m_maxText;
    tvColorBandStaticCtrl* m_legend;
    QLineEdit* m_top;
    QLineEdit* m_bottom;
    std::vector<QLabel*> m_labels; // children, top to bottom
    std::function<void()> m_recompute;
};
