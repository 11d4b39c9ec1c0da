// The thickness-checker feature's build: the analysis of its analysis feature's geometry file rerun
// in-process, a new result file, and the colour band set to the model's range.
#include <filesystem>

#include "HVNCTVRAnaTavrin.h"
#include "HVNITVRFeatColorBand.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRMemUtils.h"
#include "cadBind.h"
#include "cadSession.h"
#include "cadSpecContainer.h"

namespace {

constexpr const char* kInputError = "One of the inputs is wrong.";

// For links and attributes that are missing or cannot be read; failures of the analysis itself go
// through EngineError with a text that says which step failed.
HRESULT InputError(cadSpecObject* feature) {
    feature->SetUpdateError(kInputError);
    return E_FAIL;
}

HRESULT EngineError(cadSpecObject* feature, const std::string& diagnostic) {
    feature->SetUpdateError(diagnostic);
    return E_FAIL;
}

// The linked feature, released when it goes out of scope.
cadSpecObject_var Take(cadSpecObject* linked) {
    // The smart pointer takes its own reference before the getter's is dropped. The other way
    // round, the object could be gone before out holds it. Null passes through untouched.
    cadSpecObject_var out(linked);
    if (linked) linked->Release();
    return out;
}

} // namespace

// Build clears the old error and calls Run. Run does not build the analysis feature; it takes the
// geometry file name stored there, so that feature has to be up to date by then. An update of the
// checker sees to this by building the linked analysis first.
class HVNETVRFeatThicknessCheckerBuild : public cadIBuild {
    CAD_DECLARE_CLASS()
public:
    HRESULT Build() override {
        cadSession::Get().DebugLine(" HVNETVRFeatThicknessCheckerBuild::Build");
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        self->SetUpdateError("");
        return Run(self.get());
    }

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override {
        if (CAD_QUERY_OWN(cadIBuild)) return true;
        return cadBaseUnknown::QueryOwnInterface(iid, out);
    }

private:
    static HRESULT Run(cadSpecObject* self) {
        HVNITVRFeatThicknessChecker_var checker(self);
        if (!checker) return E_NOINTERFACE;
        cadSpecObject* linked = nullptr;
        HRESULT rc = checker->GetTavrin(linked);
        // Taken over before rc is looked at, so the reference is dropped on the failing paths as
        // well.
        cadSpecObject_var tavrin = Take(linked);
        HVNITVRFeatTavrin_var tavrinItf(tavrin.get());
        std::string geomFile, tckFile, algorithm;
        unsigned char ignoreEdges = 0;
        double ignoreEdgeValue = 0.0;
        if (!cadSucceeded(rc) || !tavrinItf || !cadSucceeded(tavrinItf->GetGeomFileName(geomFile)) ||
            !cadSucceeded(checker->GetThickFileName(tckFile)) ||
            !cadSucceeded(checker->GetAlgorithm(algorithm)) ||
            !cadSucceeded(checker->GetIgnoreEdgeThicknessFlag(ignoreEdges)) ||
            !cadSucceeded(checker->GetIgnoreEdgeThicknessValue(ignoreEdgeValue)))
            return InputError(self);

        // Asked before the old result file is deleted, so a build refused for memory leaves the
        // previous file and its name in place.
        rc = HVNTVRMemUtils::CheckMemoryStatus(geomFile, tavrin->GetName(), 0);
        if (!cadSucceeded(rc))
            return EngineError(self, "There is not enough memory to analyse " + geomFile + ".");

        std::error_code ec;
        if (!tckFile.empty()) std::filesystem::remove(tckFile, ec);
        cadDocument* doc = self->GetContainer() ? self->GetContainer()->GetDocument() : nullptr;
        HVNTVRGeneralUtils::CreateTckFileName(tckFile, doc);
        // Stored before the engine runs, so after a later failure the feature holds the new name
        // while the old file is already gone.
        checker->SetThickFileName(tckFile);

        // The engine goes with this scope on every path.
        cadRef<HVNCTVRAnaTavrin> engine = cadMake<HVNCTVRAnaTavrin>();
        // The engine keeps its state between these calls, so their order is fixed: load, run,
        // process, save. Each step ends the build with its own text when it fails.
        if (!cadSucceeded(engine->LoadLibrary(geomFile.c_str())))
            return EngineError(self, "The analysis engine could not read " + geomFile + ".");
        std::string name = self->GetName();
        // The stored text becomes a method here. The comparison is exact: "Ray Method" gives the
        // ray method, while "Ray method" falls to the sphere method.
        if (!cadSucceeded(engine->RunThicknessChecker(HVNCTVRAnaTavrin::MethodOfText(algorithm), name)))
            return EngineError(self, "The thickness checker found no wall to measure in " + geomFile + ".");
        if (!cadSucceeded(engine->PostRunProcess(ignoreEdges, ignoreEdgeValue, algorithm)))
            return EngineError(self, "The results of the thickness checker could not be processed.");
        if (!cadSucceeded(engine->SaveThicknessCheckerResults(tckFile.c_str())))
            return EngineError(self, "The results could not be written to " + tckFile + ".");

        // linked still holds the analysis feature, whose reference Take has already dropped. If
        // GetColorBand failed without writing to it, Take would release that feature a second
        // time.
        linked = nullptr;
        rc = checker->GetColorBand(linked);
        cadSpecObject_var band = Take(linked);
        // The band is looked up last, so a checker without one fails with the input error although
        // its new result file has been written.
        if (!cadSucceeded(rc) || !band) return InputError(self);
        if (HVNITVRFeatColorBand_var bandItf(band.get()); bandItf) {
            double min = 0.0, max = 0.0;
            // The range is taken from the engine while it still holds the results. For a tube with
            // a wall of 4 and a length of 60 the band gets about 4 and 60.
            engine->GetModelMin(min);
            engine->GetModelMax(max);
            bandItf->SetMinValue(min);
            bandItf->SetMaxValue(max);
        }
        HVNTVRGeneralUtils::RedrawForNavigate(self);
        HVNTVRGeneralUtils::RedrawFatherForNavigate(self);
        return S_OK;
    }
};
CAD_IMPLEMENT_CLASS(HVNETVRFeatThicknessCheckerBuild, cadClassKind::DataExtension, nullptr,
                    "HVNTVRThicknessChecker")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRFeatThicknessCheckerBuild, cadIBuild>();
