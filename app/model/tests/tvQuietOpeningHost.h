#pragma once
// A model-opening host for tests that open a model file into a document: batch mode, no dialogs; it keeps
// only the CAD system the file names.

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
