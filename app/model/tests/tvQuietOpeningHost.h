#pragma once
// An opening host for tests and benchmarks: batch mode, no dialogs, no progress, nothing recorded but the
// CAD system the model asked for.

#include "tvModelDocument.h"

#include <string>

class tvQuietOpeningHost : public tvIOpeningHost {
public:
    bool IsImportMode() const override { return false; }
    void SetImportMode(bool) override {}
    bool IsBatchMode() const override { return true; }
    void SetCadSystem(const std::string& name) override { cadName = name; }
    void ShowOpeningDialog(bool) override {}
    bool ShowLoadProgress(int) override { return true; }
    void CreateToolDocs() override {}
    void UpdateAllViews() override {}
    void AddRecentFile(const std::string&) override {}
    void CreateAnimation(int) override {}
    void InitClippingPlane(ILumoScene&) override {}
    void RestoreImportedAnalysis(hvpexImpExpData&) override {}

    std::string cadName;
};
