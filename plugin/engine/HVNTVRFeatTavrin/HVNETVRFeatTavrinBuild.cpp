// The analysis feature's build: checks its inputs, then tessellates them into a new geometry file.
#include <cstdio>
#include <filesystem>

#include "HVNCTVRAnaTavrin.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNTVRGeneralUtils.h"
#include "HVNTVRTavrinCatalog.h"
#include "cadBind.h"
#include "cadMsgCatalog.h"
#include "cadSession.h"
#include "cadSpecContainer.h"

namespace {

// Shared by the failures where an attribute or the document itself cannot be read; a deleted body
// or face gets its own catalogue message through DeletedInputs.
constexpr const char* kInputError = "One of the inputs is wrong.";

HRESULT InputError(cadSpecObject* feature) {
    feature->SetUpdateError(kInputError);
    return E_FAIL;
}

// Deleted inputs are shown at once; the build fails and keeps the geometry file it had.
HRESULT DeletedInputs(cadSpecObject* feature, const char* key) {
    const std::string text = cadMsgCatalog::BuildMessage("HVNTVRGeneralUtils", key, "");
    HVNTVRGeneralUtils::DisplayErrorMessage(text);
    feature->SetUpdateError(text);
    return E_FAIL;
}

} // namespace

// Build clears the old error text and hands over to Run, which does the work in a fixed order:
// resolve the inputs, read the settings, delete the old geometry file, store a new name,
// tessellate. Everything that can go wrong with the inputs is found before the first step that
// changes anything on disk.
class HVNETVRFeatTavrinBuild : public cadIBuild {
    CAD_DECLARE_CLASS()
public:
    HRESULT Build() override {
        cadSession::Get().DebugLine(" HVNETVRFeatTavrinBuild::Build");
        cadSpecObject_var self(this);
        if (!self) return E_NOINTERFACE;
        // Without this a text left by an earlier failed build would still stand on the feature
        // after a good one.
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
        HVNITVRFeatTavrin_var tavrin(self);
        if (!tavrin) return E_NOINTERFACE;
        // A feature without a container or document ends with a null part, which the test below
        // turns into the input error.
        cadDocument* doc = self->GetContainer() ? self->GetContainer()->GetDocument() : nullptr;
        cadPart* part = doc ? doc->GetPart() : nullptr;
        std::vector<cadSpecLink> links;
        if (!part || !cadSucceeded(tavrin->GetPartBodies(links))) return InputError(self);

        std::vector<cadBody*> bodies;
        for (const cadSpecLink& link : links) {
            cadBody* body = part->ResolveBody(link);
            // Stopping at the first body that is gone leaves the list shorter than the links,
            // which is what the size test after the loop looks for. With three links and the
            // second one gone, bodies holds 1 and links holds 3.
            if (!body || !HVNTVRGeneralUtils::GetBodyFromRequest(body)) break;
            bodies.push_back(body);
        }
        // The empty test is needed on its own, because with no links at all the sizes agree at 0
        // and 0. It comes before the selection is read, so an analysis without bodies fails in the
        // same way for each selection.
        if (bodies.empty() || bodies.size() != links.size())
            return DeletedInputs(self, "ErrorMessage.InputBodiesDeleted");

        // With 1 the linked faces are collected and with 2 the linked features; any other value
        // leaves both lists empty and the engine gets the bodies alone.
        int selection = 0;
        if (!cadSucceeded(tavrin->GetSelectPartBodyFlag(selection))) return InputError(self);
        tckFaceItems faces;
        tckFeatureItems features;
        if (selection == 1) {
            HRESULT rc = tavrin->GetFaces(links);
            if (!cadSucceeded(rc)) return rc;
            for (const cadSpecLink& link : links) {
                const cadFace* face = part->ResolveFace(link);
                if (!face) return DeletedInputs(self, "ErrorMessage.InputFacesDeleted");
                auto item = std::make_unique<tckFaceItem>();
                // The size is read before the item is added, so the numbering starts at 1: the
                // first face gets 1, the second 2.
                item->index = static_cast<int>(faces.size()) + 1;
                item->face = face;
                item->bodyFeature = part->ResolveBody(link);
                // The factory's SetFeatTavrinData also goes by this mark and passes over items
                // where it is not 1.
                item->flag1 = 1;
                faces.push_back(std::move(item));
            }
        } else if (selection == 2) {
            HRESULT rc = tavrin->GetFeatures(links);
            if (!cadSucceeded(rc)) return rc;
            for (const cadSpecLink& link : links)
                HVNTVRGeneralUtils::GetFeature(features, cadPart::FeatureName(link));
        }

        unsigned char accuracy = 0;
        double resolution = 0.0, step = 0.0, sag = 0.0;
        std::string geomFile;
        // All settings are read before the old file is touched, so a failure here leaves the
        // feature with the file and the name it had.
        if (!cadSucceeded(tavrin->GetAccuracyControlFlag(accuracy)) ||
            !cadSucceeded(tavrin->GetResolution(resolution)) || !cadSucceeded(tavrin->GetStepValue(step)) ||
            !cadSucceeded(tavrin->GetSagValue(sag)) || !cadSucceeded(tavrin->GetGeomFileName(geomFile)))
            return InputError(self);

        std::error_code ec;
        // The error_code form does not throw, so a file that is already gone does not stop the
        // build.
        if (!geomFile.empty()) std::filesystem::remove(geomFile, ec);
        HVNTVRGeneralUtils::CreateGeomFileName(geomFile, doc);
        // The name is stored before the engine runs. If the tessellation then fails, the feature
        // already holds the new name and the old file is gone.
        tavrin->SetGeomFileName(geomFile);

        cadRef<HVNCTVRAnaTavrin> engine = cadMake<HVNCTVRAnaTavrin>();
        HRESULT rc =
            engine->Tessellate(geomFile, bodies, faces, features, selection, accuracy, resolution, step, sag);
        // A build that reports success always leaves its geometry file behind.
        if (!cadSucceeded(rc) || !std::filesystem::exists(geomFile, ec)) {
            self->SetUpdateError("The tessellation of the analysis did not write " + geomFile + ".");
            return E_FAIL;
        }
        HVNTVRGeneralUtils::RedrawForNavigate(self);
        HVNTVRGeneralUtils::RedrawFatherForNavigate(self);
        return S_OK;
    }
};
// The class is declared as an extension of the type HVNTVRTavrin. s_bound is there for its
// initialiser, which makes the binding when the module's statics are set up.
CAD_IMPLEMENT_CLASS(HVNETVRFeatTavrinBuild, cadClassKind::DataExtension, nullptr, "HVNTVRTavrin")
[[maybe_unused]] static const bool s_bound = cadBindExtension<HVNETVRFeatTavrinBuild, cadIBuild>();
