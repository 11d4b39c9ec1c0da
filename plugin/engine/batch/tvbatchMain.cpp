// tvbatch: analyses a part file through the standalone program in batch mode (see HVNTVRBatchJob).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HVNCTVRAnaTavrin.h"
#include "HVNTVRBatchJob.h"
#include "HVNTVRGeneralUtils.h"
#include "cadDocument.h"
#include "cadOcctPart.h"
#include "cadSession.h"
#include "tckItems.h"

namespace {

// Output sent to a file is buffered; flushing each line keeps it ahead of anything a program
// started later writes to the same place.
void Line(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// The part as a saved part document, a STEP file or a recipe.
bool OpenDocument(const std::string& path, cadDocument& doc) {
    std::string error;
    // The extension is compared with its exact case; anything other than ".CATPart" goes to
    // cadOpenPart.
    const bool ok = std::filesystem::path(path).extension() == ".CATPart"
                        ? cadOpenPartDocument(path, doc, error)
                        : cadOpenPart(path, doc, error);
    if (!ok) Line(error);
    return ok;
}

// Chooses the bodies, tessellates them into a geometry file, clears the way for the export and
// starts the program on that file. A failed step skips the later ones, except for the removal of
// the geometry file.
HRESULT Analyse(const HVNTVRBatchJob& job, const std::string& options, cadDocument* doc) {
    cadPart* part = HVNTVRGeneralUtils::GetPrtPart(doc);
    if (!part) {
        Line("Error: Failed to retrieve the PrtPart.");
        return E_FAIL;
    }
    std::vector<cadBody*> all;
    if (!HVNTVRGeneralUtils::GetBodyList(part, all)) {
        Line("Error: The part does not contain any solid bodies.");
        return E_FAIL;
    }
    // Without names all bodies are analysed; otherwise the list starts empty and follows the order
    // of the names.
    std::vector<cadBody*> bodies = job.bodyNames.empty() ? all : std::vector<cadBody*>{};
    for (const std::string& name : job.bodyNames) {
        cadBody* found = nullptr;
        // The search does not stop at a match, so of several bodies with one name the last is
        // used.
        for (cadBody* b : all)
            if (HVNTVRGeneralUtils::GetValidName(b) == name) found = b;
        if (!found) {
            Line("Error: Invalid body name: " + name);
            return E_FAIL;
        }
        bodies.push_back(found);
    }
    std::string geom;
    HVNTVRGeneralUtils::CreateGeomFileName(geom, doc);
    Line("Tessellation begins...");
    HVNCTVRAnaTavrin engine;
    tckFaceItems faces;
    tckFeatureItems features;
    int selection = 0;
    unsigned char mode = job.resolutionMode;
    double resolution = job.resolution, step = job.step, sag = job.sag;
    HRESULT rc = engine.Tessellate(geom, bodies, faces, features, selection, mode, resolution, step, sag);
    std::error_code ec;
    // An old export must go before the launch, because main takes the file's existence as proof
    // that this run wrote it. It is kept if the tessellation failed.
    if (cadSucceeded(rc) && std::filesystem::exists(job.exportPath, ec) &&
        !std::filesystem::remove(job.exportPath, ec)) {
        Line("Error: File already exists. Unable to delete the existing file: " + job.exportPath);
        Line("Please check the access permissions and attributes on file.");
        rc = E_FAIL;
    }
    if (cadSucceeded(rc)) rc = engine.LaunchTavrin(geom, options, 1);
    // Done after the launch has returned and on failure as well; the error code form does not
    // throw if the file was never written.
    std::filesystem::remove(geom, ec);
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    HVNTVRBatchJob job;
    // Asking for help also ends here with status 1.
    if (!job.Parse(std::vector<std::string>(argv + 1, argv + argc))) return 1;
    const std::string options = job.BuildOptions();
    Line("Tavrin batch application begins...");
    cadSession& session = cadSession::Get();
    session.SetMainWindow(false);
    Line("CATIA Session created");
    // Starts as a failure, so a document that does not open needs no further handling.
    HRESULT rc = E_FAIL;
    {
        // The inner block drops the document reference before the closing messages.
        cadRef<cadDocument> doc = cadMake<cadDocument>();
        if (!OpenDocument(job.partPath, *doc)) {
            Line("Error: Failed to open the document " + job.partPath);
        } else {
            doc->SetStorageName(std::filesystem::absolute(job.partPath).string());
            session.OpenEditor(doc.get());
            Line("The document " + job.partPath + " is opened");
            rc = Analyse(job, options, doc.get());
            // Takes the document out of the session's editor while the local reference still holds
            // it.
            session.OpenEditor(nullptr);
            Line("Closed the document.");
        }
    }
    Line("CATIA session deleted.");
    std::error_code ec;
    // Both are needed: the launch can succeed without an export having been written.
    const bool ok = cadSucceeded(rc) && std::filesystem::exists(job.exportPath, ec);
    Line(ok ? "Analysis Successfull!" : "Analysis Failed!!!");
    return ok ? 0 : 1;
}
