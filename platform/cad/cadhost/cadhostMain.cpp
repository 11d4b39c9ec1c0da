// The CAD host: loads the plug-in libraries, opens a part (STEP or recipe) and runs one command.
//   cadhost tessellate PART OUT.tv [-sag S] [-step L] [-res R]
//   cadhost analyze PART [-method ray|sphere] [-ignore-edges T] [-sag S] [-step L]
//   cadhost features PART DOC.CATPart [-method ray|sphere] [-sag S] [-step L]
//   cadhost reopen DOC.CATPart
//   cadhost step PART OUT.step
//   cadhost workbench
//   cadhost run SCRIPT
#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "HVNCTVRAnaTavrin.h"
#include "HVNIATVRTavrin.h"
#include "HVNITVRContainer.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatColorBand.h"
#include "HVNITVRFeatColorBandFactory.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRFeatThicknessCheckerFactory.h"
#include "HVNITVRRoot.h"
#include "HVNITVRTavrinWBFactory.h"
#include "HVNTVRGeneralUtils.h"
#include "cadDictionary.h"
#include "cadDocument.h"
#include "cadExitIO.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadFeatureTree.h"
#include "cadOcctPart.h"
#include "cadPart.h"
#include "cadSpecInterfaces.h"
#include "cadPtr.h"
#include "cadSession.h"
#include "cadWorkbench.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "tckItems.h"

namespace {

// Returns 2, the exit code of a wrong command line, so that callers can return its result
// directly; failures while running give 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: cadhost tessellate PART OUT.tv [-sag S] [-step L] [-res R]\n"
        "       cadhost analyze PART [-method ray|sphere] [-ignore-edges T] [-sag S] [-step L]\n"
        "       cadhost features PART DOC.CATPart [-method ray|sphere] [-sag S] [-step L]\n"
        "       cadhost reopen DOC.CATPart\n"
        "  PART: a STEP file (.step, .stp) or a recipe of primitives and booleans\n"
        "  -method          the thickness checker's method (default ray)\n"
        "  -ignore-edges T  sphere method: facets thinner than T at face borders are left out\n"
        "  -sag S   chordal deviation in mm (default 0.05)\n"
        "  -step L  longest triangle edge in mm (default: no limit)\n"
        "  -res R   resolution 0-100: step from the body's size instead of -step\n"
        "  features: an analysis feature and a thickness-checker feature on the part's bodies, updated\n"
        "            and saved with the part document; prints the feature tree and the colour band\n"
        "  reopen:   opens a saved part document with its results and prints the same\n");
    return 2;
}

// Reads a whole argument as a finite number. "0.05" is taken; "0.05mm" is refused because reading
// stops at the "m" before the end, and "inf" or "nan" parse but fail the last test. In these
// refused cases out may already be overwritten, so callers must not use it after false.
bool Number(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Loads every plug-in library of the folders in CAD_PLUGIN_PATH (else the build's plug-in folder); their
// static initialisers enter their classes and bindings in the dictionary.
int LoadPlugins() {
    const char* env = std::getenv("CAD_PLUGIN_PATH");
    std::string folders = env && *env ? env : CAD_DEFAULT_PLUGIN_DIR;
    int loaded = 0;
    size_t start = 0;
    // Walks the colon-separated list: for "a:b", of size 3, the first pass takes "a" and sets
    // start to 2, the second takes "b" and sets start to 4, which ends the loop. A trailing colon
    // gives one more, empty folder, in which nothing is found.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        std::error_code ec;
        std::vector<std::string> libs;
        // With the error code a folder that cannot be opened reads as empty instead of throwing,
        // so the remaining folders are still tried.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".so") libs.push_back(entry.path().string());
        // A directory lists its entries in no fixed order; sorting makes the load order within a
        // folder the same on each run.
        std::sort(libs.begin(), libs.end());
        for (const std::string& lib : libs) {
            // RTLD_NOW makes a library with an unresolved symbol fail here rather than at its
            // first call, and RTLD_GLOBAL lets libraries loaded later use its symbols. The handle
            // is not kept: the libraries stay loaded until the process ends, as the dictionary
            // refers to their code.
            if (dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
                ++loaded;
            } else {
                std::fprintf(stderr, "cadhost: cannot load %s: %s\n", lib.c_str(), dlerror());
            }
        }
    }
    return loaded;
}

// Reads the count straight from the header of the written file, without loading its geometry.
// Gives -1 when the file cannot be opened or ends before the field; callers print that value as it
// is.
int ReadTriangleCount(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    unsigned char b[4] = {};
    // Version (15) and begin (10) fields, then the common record whose triangle count is at 128.
    bool ok = std::fseek(f, 15 + 10 + 128, SEEK_SET) == 0 && std::fread(b, 1, 4, f) == 4;
    std::fclose(f);
    // The four bytes are put together lowest first, whatever the machine's own byte order: 10 27
    // 00 00 in hexadecimal gives 0x2710, that is 10000. The top byte is widened to unsigned so
    // that its shift does not run into the sign bit of an int.
    return ok ? static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24) : -1;
}

// Loads the plug-ins and opens the part as the session's document in an editor, as a user's session would;
// null (with the reason on stderr) when either fails.
cadRef<cadDocument> OpenPartInEditor(const std::string& part, bool loadPlugins = true) {
    // A script loads the plug-ins once at its start and passes false, so each further part it
    // opens does not load them again.
    if (loadPlugins && LoadPlugins() == 0) {
        std::fprintf(stderr, "cadhost: no plug-in library found (set CAD_PLUGIN_PATH)\n");
        return {};
    }
    cadSession& session = cadSession::Get();
    session.SetMainWindow(false);
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    if (!cadOpenPart(part, *doc, error)) {
        std::fprintf(stderr, "cadhost: %s\n", error.c_str());
        return {};
    }
    // Made absolute so that the name does not depend on the working directory. The features
    // command replaces it with the path of the document it will save.
    doc->SetStorageName(std::filesystem::absolute(part).string());
    session.OpenEditor(doc.get());
    return doc;
}

// Meshes the part through the plug-in's automation object, as a macro would: the object is asked
// for by name, given the bodies, and told to write the file. Returns 0 when the file is written, 1
// on a failure and 2 on wrong arguments.
int Tessellate(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string part = argv[2], out = argv[3];
    double sag = 0.05, step = 0.0, res = 0.0;
    int resolutionMode = 0;
    for (int i = 4; i < argc; ++i) {
        const std::string opt = argv[i];
        // Maps the option to the variable it sets; an unknown option maps to null and, like a
        // missing or malformed value, ends in the usage text. The extra increment at the end of
        // the pass steps over the value.
        double* value = opt == "-sag" ? &sag : opt == "-step" ? &step : opt == "-res" ? &res : nullptr;
        if (!value || i + 1 >= argc || !Number(argv[i + 1], *value)) return Usage();
        // The mode records that -res was given, so a resolution of 0 still counts as a choice and
        // differs from no -res at all.
        if (opt == "-res") resolutionMode = 1;
        ++i;
    }
    if (!(sag > 0.0) || step < 0.0 || res < 0.0 || res > 100.0) {
        std::fprintf(stderr, "cadhost: sag must be positive, step not negative, res within 0-100\n");
        return 2;
    }
    cadSession& session = cadSession::Get();
    cadRef<cadDocument> doc = OpenPartInEditor(part);
    if (!doc) return 1;

    void* object = nullptr;
    // On success the part hands over a reference, which is given back after the file is written.
    if (!cadSucceeded(doc->GetPart()->GetAutomationObject("HVNTavrin", object)) || !object) {
        std::fprintf(stderr, "cadhost: the part has no tessellation object (plug-in missing)\n");
        return 1;
    }
    // A cast from void* does no pointer adjustment, so the plug-in must have stored exactly an
    // HVNIATVRTavrin pointer; one to another base of the same object would be misread.
    auto* tess = static_cast<HVNIATVRTavrin*>(object);
    int bodies = 0;
    for (int i = 0; i < doc->GetPart()->GetBodyCount(); ++i) {
        cadBody* body = doc->GetPart()->GetBody(i);
        // A boolean operand is skipped, so only the bodies the booleans leave are meshed and
        // counted.
        if (body->IsBooleanOperand()) continue;
        tess->AddBody(body, nullptr);
        ++bodies;
    }
    // The plug-in writes into the temporary folder (its files go when it unloads); the result is copied out.
    cadBSTR temp = session.GetTempFolder() + std::filesystem::path(part).filename().string() + "." +
                   std::to_string(static_cast<long>(session.Now())) + "." + std::to_string(getpid()) + ".tv";
    // The longest edge comes before the sag, here as in the engine's Tessellate and in
    // NewAnalysisFeature. Both are doubles, so swapping them would compile without a word.
    HRESULT rc = tess->WriteGeometryFile(temp, resolutionMode, res, step, sag, 0, 0, nullptr);
    tess->Release();
    std::error_code ec;
    if (cadSucceeded(rc))
        std::filesystem::copy_file(temp, out, std::filesystem::copy_options::overwrite_existing, ec);
    // The temporary file goes on success and on failure alike, hence before the error return. A
    // file that was never written is no error for remove.
    std::filesystem::remove(temp);
    // The error code is set only by the copy, so the message carries a system reason when the copy
    // failed and none when the plug-in failed to write.
    if (!cadSucceeded(rc) || ec) {
        std::fprintf(stderr, "cadhost: cannot write %s%s%s\n", out.c_str(), ec ? ": " : "",
                     ec ? ec.message().c_str() : "");
        return 1;
    }
    // The triangle count is read back from the copied file, so it tells what the file states, not
    // what was asked for.
    std::printf("%s: %d bodies, %d triangles written to %s\n", part.c_str(), bodies, ReadTriangleCount(out),
                out.c_str());
    return 0;
}

// Runs the analysis engine in-process on the part's bodies, as the thickness-checker command does, and
// prints the model's minimum, maximum and average wall.
int Analyze(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string part = argv[2];
    double sag = 0.05, step = 0.0, threshold = 0.0;
    eMethod method = eRayMethod;
    unsigned char ignoreEdges = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string opt = argv[i];
        // Every option of this command takes a value, so a last argument without one is refused
        // before looking at its name.
        if (i + 1 >= argc) return Usage();
        if (opt == "-method") {
            const std::string m = argv[++i];
            if (m != "ray" && m != "sphere") return Usage();
            method = m == "ray" ? eRayMethod : eSphereMethod;
            continue;
        }
        double* value = opt == "-sag"            ? &sag
                        : opt == "-step"         ? &step
                        : opt == "-ignore-edges" ? &threshold
                                                 : nullptr;
        if (!value || !Number(argv[i + 1], *value)) return Usage();
        // Kept apart from the threshold, so that "-ignore-edges 0" still passes the option as
        // switched on.
        if (opt == "-ignore-edges") ignoreEdges = 1;
        ++i;
    }
    if (!(sag > 0.0) || step < 0.0 || threshold < 0.0) {
        std::fprintf(stderr, "cadhost: sag must be positive, step and the edge threshold not negative\n");
        return 2;
    }
    cadSession& session = cadSession::Get();
    cadRef<cadDocument> doc = OpenPartInEditor(part);
    if (!doc) return 1;

    std::vector<cadBody*> bodies;
    // These are plain pointers to bodies of the part, so the document has to stay alive while the
    // engine uses them.
    for (int i = 0; i < doc->GetPart()->GetBodyCount(); ++i)
        if (!doc->GetPart()->GetBody(i)->IsBooleanOperand()) bodies.push_back(doc->GetPart()->GetBody(i));
    // Time and process number in the name keep runs on the same part from writing to each other's
    // file.
    const std::string geom = session.GetTempFolder() + std::filesystem::path(part).filename().string() + "." +
                             std::to_string(static_cast<long>(session.Now())) + "." +
                             std::to_string(getpid()) + ".tv";
    HVNCTVRAnaTavrin engine;
    tckFaceItems faces;
    tckFeatureItems features;
    int mode = 0;
    unsigned char resolutionMode = 0;
    double resolution = 0.0;
    // The text goes to both the run and its post-processing, so it must be the one belonging to
    // the chosen method.
    std::string methodText =
        method == eRayMethod ? HVNCTVRAnaTavrin::RayMethodText() : HVNCTVRAnaTavrin::SphereMethodText();
    // The geometry passes through the file: Tessellate writes it and LoadLibrary reads it back
    // into the engine. The checks stop at the first failure, so nothing is loaded after a failed
    // tessellation and nothing is run on a failed load.
    bool ok = cadSucceeded(engine.Tessellate(geom, bodies, faces, features, mode, resolutionMode, resolution,
                                             step, sag)) &&
              cadSucceeded(engine.LoadLibrary(geom.c_str()));
    if (ok) ok = cadSucceeded(engine.RunThicknessChecker(method, methodText));
    std::error_code ec;
    // Deleted before the result is tested, so a failed analysis leaves no file either. A failure
    // to delete is ignored and does not change the outcome.
    std::filesystem::remove(geom, ec);
    if (!ok) {
        std::fprintf(stderr, "cadhost: the analysis of %s failed\n", part.c_str());
        return 1;
    }
    // The edge option and its threshold enter only here, after the walls are measured, so this
    // step has to come before the figures are read.
    engine.PostRunProcess(ignoreEdges, threshold, methodText);
    double min = 0.0, max = 0.0, avg = 0.0;
    engine.GetModelMin(min);
    engine.GetModelMax(max);
    engine.GetModelAvg(avg);
    // A measured wall is greater than 0, so an average of 0, which is also the starting value,
    // means that no facet has one.
    if (avg <= 0.0) {
        std::fprintf(stderr, "cadhost: no facet of %s has a measured wall\n", part.c_str());
        return 1;
    }
    // Facets left out (slivers, no opposite wall, tagged at an edge) are not in the figures: say how many.
    int facets = 0, counted = 0;
    hvpexLibrary* lib = engine.GetLibrary();
    for (int b = 0; b < lib->GetBodyCount(); ++b) {
        hvpexLibBody* body = lib->GetBody(b);
        for (int i = 0; i < body->GetFaceCount(); ++i)
            for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
                hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
                ++facets;
                // The comparison adds 1 or 0. Of three facets with walls 2.0, 0 and 1.5, the last
                // of them highlighted, only the first is counted, which prints as 1 of 3.
                counted += f->GetDisplayValue() > 0.0 && !f->IsVisited() && !f->GetHighlight();
            }
    }
    std::printf("%s: %s, %d bodies, %d of %d facets measured: minimum %.4f, maximum %.4f, average %.4f mm\n",
                part.c_str(), method == eRayMethod ? "ray" : "sphere", lib->GetBodyCount(), counted, facets,
                min, max, avg);
    return 0;
}

// The feature tree, then per thickness-checker feature its colour band and whether its files are there.
void PrintFeatures(cadDocument* doc) {
    std::printf("%s", cadDumpFeatureTree(doc).c_str());
    // A part without this container has no analysis features, so the tree is all there is to
    // print.
    cadSpecContainer* container = doc->FindApplicativeContainer("HVNTVRContainer");
    if (!container) return;
    for (cadSpecObject* f : container->ListMembers("HOLVANE")) {
        // The handle asks the feature for the checker interface and is empty when it has none.
        // This picks the checkers out of the container's other members, such as analysis features
        // and colour bands.
        HVNITVRFeatThicknessChecker_var checker(f);
        if (!checker) continue;
        cadSpecObject* linked = nullptr;
        // Without a linked analysis feature the geometry name stays empty, and the line below then
        // prints the file as missing with -1 triangles.
        std::string tck, geom;
        checker->GetThickFileName(tck);
        if (cadSucceeded(checker->GetTavrin(linked)) && linked) {
            if (HVNITVRFeatTavrin_var tavrin(linked); tavrin) tavrin->GetGeomFileName(geom);
            // The getter's reference is given back here, after the handle of the line above has
            // gone out of scope and dropped its own.
            linked->Release();
        }
        double min = 0.0, max = 0.0;
        int intervals = 0;
        // Cleared because it still holds the pointer just released; a getter that succeeds without
        // setting it would otherwise pass the test below with the old feature.
        linked = nullptr;
        if (cadSucceeded(checker->GetColorBand(linked)) && linked) {
            if (HVNITVRFeatColorBand_var band(linked); band) {
                band->GetMinValue(min);
                band->GetMaxValue(max);
                band->GetIntervals(intervals);
            }
            linked->Release();
        }
        // An error while testing for a file is not reported on its own: exists then returns false
        // and the file prints as missing.
        std::error_code ec;
        std::printf("%s: colour band %.4f to %.4f mm in %d intervals; geometry file %s (%d triangles), "
                    "result file %s\n",
                    f->GetName().c_str(), min, max, intervals,
                    std::filesystem::exists(geom, ec) ? "present" : "missing", ReadTriangleCount(geom),
                    std::filesystem::exists(tck, ec) ? "present" : "missing");
        if (!f->GetUpdateError().empty())
            std::printf("%s: update error: %s\n", f->GetName().c_str(), f->GetUpdateError().c_str());
    }
}

// A new analysis feature "Tavrin.1" on every body the part's booleans leave, not yet built; null (with the
// reason on stderr) when the plug-ins give none.
cadSpecObject_var NewAnalysisFeature(cadDocument* doc, double step, double sag) {
    // Goes from the document to its container, from the container to the factory extending it, and
    // from the factory to the feature. Each handle is empty when the interface is not bound, which
    // is how a plug-in that was not loaded shows up.
    cadBaseUnknown* out = nullptr;
    HVNITVRDocument_var docItf(doc);
    if (!docItf || !cadSucceeded(docItf->GetContainer(out, 1)) || !out) {
        std::fprintf(stderr, "cadhost: the part has no container of analysis features (plug-in missing)\n");
        return {};
    }
    cadPtr<cadBaseUnknown> container(out);
    // The handle above took its own reference first, so giving back the getter's one does not
    // destroy the container.
    out->Release();
    HVNITVRFeatTavrinFactory_var factory(container.get());
    cadSpecObject* tavrin = nullptr;
    cadSpecObject_var root;
    if (!factory || !cadSucceeded(factory->CreateFeatTavrin(tavrin, root)) || !tavrin) {
        std::fprintf(stderr, "cadhost: the analysis feature could not be made (plug-in missing)\n");
        return {};
    }
    cadSpecObject_var feature(tavrin);
    // From here on the feature is held by the handle, and the plain pointer is good only as long
    // as that handle lives.
    tavrin->Release();
    tavrin->SetName("Tavrin.1");
    std::vector<cadBody*> bodies;
    HVNTVRGeneralUtils::GetBodyList(doc->GetPart(), bodies);
    std::string geom;
    HVNTVRGeneralUtils::CreateGeomFileName(geom, doc);
    // This only fills in the feature's data; nothing is meshed until the caller updates it. The
    // temporary interface handle lives to the end of the statement and so outlasts the call.
    factory->SetFeatTavrinData(geom, bodies, {}, {}, 0, 0, 0.0, step, sag,
                               HVNITVRFeatTavrin_var(tavrin).get());
    return feature;
}

// An analysis feature on every body the part's booleans leave, a colour band and a thickness-checker
// feature on it, as the commands make them; then one update, the save and the document exit.
int Features(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string part = std::filesystem::absolute(argv[2]).string();
    const std::string docPath = std::filesystem::absolute(argv[3]).string();
    double sag = 0.05, step = 0.0;
    eMethod method = eRayMethod;
    for (int i = 4; i < argc; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc) return Usage();
        if (opt == "-method") {
            const std::string m = argv[++i];
            if (m != "ray" && m != "sphere") return Usage();
            method = m == "ray" ? eRayMethod : eSphereMethod;
            continue;
        }
        double* value = opt == "-sag" ? &sag : opt == "-step" ? &step : nullptr;
        // The increment inside the test steps over the value, so this loop needs no second one. It
        // is not reached for an unknown option, as the null test comes first.
        if (!value || !Number(argv[++i], *value)) return Usage();
    }
    if (!(sag > 0.0) || step < 0.0) {
        std::fprintf(stderr, "cadhost: sag must be positive, step not negative\n");
        return 2;
    }
    // The comparison is exact, so "part.catpart" is refused. It stands before the part is opened,
    // so a wrong name is reported without loading anything.
    if (std::filesystem::path(docPath).extension() != ".CATPart") {
        std::fprintf(stderr, "cadhost: the part document must be a .CATPart\n");
        return 2;
    }
    cadRef<cadDocument> doc = OpenPartInEditor(part);
    if (!doc) return 1;
    // Replaces the name of the input part before any feature is made, since the helpers that name
    // the geometry and result files are given the document.
    doc->SetStorageName(docPath);

    cadSpecObject_var tavrinFeature = NewAnalysisFeature(doc.get(), step, sag);
    if (!tavrinFeature) return 1;
    cadSpecObject* tavrin = tavrinFeature.get();
    // Taking the container from the analysis feature puts the band and the checker into the same
    // one.
    cadPtr<cadBaseUnknown> container(tavrin->GetContainer());
    HVNITVRFeatColorBandFactory_var bandFactory(container.get());
    HVNITVRFeatThicknessCheckerFactory_var checkerFactory(container.get());
    cadSpecObject *band = nullptr, *checker = nullptr;
    cadSpecObject_var root;
    if (!bandFactory || !checkerFactory || !cadSucceeded(bandFactory->CreateColorBand(band)) ||
        !cadSucceeded(checkerFactory->CreateFeatThicknessChecker(checker, root))) {
        std::fprintf(stderr, "cadhost: the features could not be made (plug-in missing)\n");
        return 1;
    }
    // As with the analysis feature, own references are taken before the factories' ones are given
    // back; they keep band and checker alive to the end of the function.
    cadRef<cadSpecObject> keepBand(band), keepChecker(checker);
    band->Release();
    checker->Release();
    checker->SetName("ThicknessChecker.1");
    std::string tck;
    HVNTVRGeneralUtils::CreateTckFileName(tck, doc.get());
    HVNITVRFeatColorBand* bandItf = HVNITVRFeatColorBand_var(band).get();
    bandFactory->SetColorBandData(0, 1, 1.0, 10.0, 5, bandItf);
    const std::string methodText =
        method == eRayMethod ? HVNCTVRAnaTavrin::RayMethodText() : HVNCTVRAnaTavrin::SphereMethodText();
    checkerFactory->SetFeatThicknessCheckerData(tck, tavrin, methodText, 0, 0.0, band,
                                                HVNITVRFeatThicknessChecker_var(checker).get());
    // An update brings linked inputs up to date first, so the analysis feature is built before the
    // checker that reads its geometry. When the factory gave no root, the checker is updated
    // directly.
    const HRESULT rc = root ? root->Update() : checker->Update();
    // The document is saved even when the update failed, so the features and their errors can
    // still be printed below; the failure then shows in the exit code.
    if (!doc->Save(docPath)) {
        std::fprintf(stderr, "cadhost: cannot write %s\n", docPath.c_str());
        return 1;
    }
    // The document exit is given the path of the saved document, so it has to follow the save.
    cadRunDocumentExit(docPath);
    PrintFeatures(doc.get());
    return cadSucceeded(rc) ? 0 : 1;
}

// Opens a saved part document as the host's file command does (the document exit restores its results).
int Reopen(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string docPath = std::filesystem::absolute(argv[2]).string();
    if (LoadPlugins() == 0) {
        std::fprintf(stderr, "cadhost: no plug-in library found (set CAD_PLUGIN_PATH)\n");
        return 1;
    }
    cadSession& session = cadSession::Get();
    session.SetMainWindow(false);
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    if (!cadOpenPartDocument(docPath, *doc, error)) {
        std::fprintf(stderr, "cadhost: %s\n", error.c_str());
        return 1;
    }
    session.OpenEditor(doc.get());
    // Has to run before the printing, which tests whether the result files are there: the exit is
    // what brings them back.
    cadRunDocumentExit(docPath);
    PrintFeatures(doc.get());
    return 0;
}

// Writes the part's bodies to a STEP file, so that recipes can stand in for parts from elsewhere.
int Step(int argc, char** argv) {
    // Needs neither plug-ins nor an editor: the part is read into a bare document and written out
    // again. Reading and writing share one error text, and a failed read skips the writing.
    if (argc != 4) return Usage();
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    if (!cadOpenPart(argv[2], *doc, error) || !cadWriteStep(*doc, argv[3], error)) {
        std::fprintf(stderr, "cadhost: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s written\n", argv[3]);
    return 0;
}

// What a user entering the Part workshop sees of the plug-ins: the workbench made through its factory,
// the add-ins of the workshop and of Part Design, and the command headers they made.
int Workbench() {
    if (LoadPlugins() == 0) {
        std::fprintf(stderr, "cadhost: no plug-in library found (set CAD_PLUGIN_PATH)\n");
        return 1;
    }
    cadSession::Get().SetMainWindow(false);
    cadRef<cadApplicationFrame> frame = cadMake<cadApplicationFrame>();
    // The factory is an extension of the application frame, so it is found only when a loaded
    // plug-in has bound one to that class.
    HVNITVRTavrinWBFactory_var factory(frame.get());
    const char* name = nullptr;
    cadBaseUnknown* made = nullptr;
    if (!factory || !cadSucceeded(factory->GetType(&name)) || !cadSucceeded(factory->Create(&made)) ||
        !made) {
        std::fprintf(stderr, "cadhost: no workbench factory (plug-in missing)\n");
        return 1;
    }
    cadPtr<cadIPrtWksConfiguration> wb(made);
    made->Release();
    std::printf("Workbench factory: %s\n", name);
    // The commands come before the layout is dumped, because the dump looks up each starter's
    // header and would print "(no header)" for one not yet entered.
    wb->CreateCommands();
    cadRef<cadCmdAccess> layout;
    if (cadCmdAccess* access = wb->CreateWorkbench()) {
        // The workbench hands over its one reference. The layout takes its own before that one is
        // released, so the tree lives until the function returns; without a tree the dump is an
        // empty string.
        layout = access;
        access->Release();
    }
    std::printf("%sAdd-in interface: %s\n", cadDumpCmdAccess(layout.get()).c_str(),
                wb->GetAddinInterface().c_str());
    // The two add-in interfaces are asked for in turn, and the dictionary gives a creation
    // function for each class bound to them, so add-ins are found without naming their classes.
    for (const cadIID* iid : {&cadIPrtWksAddin::ClassId(), &cadIPrtCfgAddin::ClassId()}) {
        for (cadCreateFn create : cadDictionary::Get().ListImplementations(*iid)) {
            cadRef<cadBaseUnknown> object(create());
            object->Release(); // the creator's reference; cadRef keeps its own
            cadPtr<cadIWorkbenchAddin> addin(object.get());
            if (!addin) continue;
            addin->CreateCommands();
            // May be null: an add-in can offer commands without a tool bar.
            cadBaseUnknown* bars = addin->CreateToolbars();
            std::printf("%s add-in %s: %s\n",
                        iid == &cadIPrtWksAddin::ClassId() ? "Part workshop" : "Part Design",
                        object->GetMetaObject()->GetName().c_str(), bars ? "tool bar" : "no tool bar");
            if (bars) {
                // A dynamic cast is needed because cadBaseUnknown is a virtual base, from which a
                // static cast down is not allowed. For an object of another class it gives null,
                // which dumps as nothing.
                std::printf("%s", cadDumpCmdAccess(dynamic_cast<cadCmdAccess*>(bars)).c_str());
                bars->Release();
            }
        }
    }
    std::printf("Command headers:\n");
    // Lists the headers in the order they were entered, workbench first and then the add-ins; an
    // identifier entered twice appears once, with its first data.
    for (const cadCommandHeader& h : cadCommandHeader::All())
        std::printf("  %s: %s %s (%s, state %d)\n", h.id.c_str(), h.library.c_str(), h.commandClass.c_str(),
                    h.headerClass.c_str(), h.state);
    return 0;
}

// Runs a command script against the commands the workbench offers; prints every shown dialog on "show",
// the pages opened and the commands that ended. 1 at the first step that cannot be done.
int RunScript(int argc, char** argv) {
    if (argc != 3) return Usage();
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "cadhost: cannot read %s\n", argv[2]);
        return 1;
    }
    if (LoadPlugins() == 0) {
        std::fprintf(stderr, "cadhost: no plug-in library found (set CAD_PLUGIN_PATH)\n");
        return 1;
    }
    cadSession& session = cadSession::Get();
    session.SetMainWindow(false);
    // Pages that commands want to open are printed instead, so a script's output shows them and no
    // browser is started.
    session.SetUrlOpener([](const std::string& page) {
        std::printf("opened %s\n", page.c_str());
        return true;
    });
    // The headers exist once the workbench and the add-ins made them, as when the user enters the workbench.
    cadRef<cadApplicationFrame> frame = cadMake<cadApplicationFrame>();
    cadBaseUnknown* made = nullptr;
    // A missing factory is not reported here; the script goes on with whatever headers there are,
    // and a start that finds no command fails at its own line.
    if (HVNITVRTavrinWBFactory_var factory(frame.get());
        factory && cadSucceeded(factory->Create(&made)) && made) {
        cadPtr<cadIPrtWksConfiguration>(made)->CreateCommands();
        made->Release();
    }
    // The commands started and not yet ended, in starting order; picks go to the last one. Holding
    // a reference here keeps each command alive between script lines.
    std::vector<cadRef<cadCommand>> running;
    cadRef<cadDocument> doc;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number in an error message
        // is the line's place in the script.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string verb, arg, value;
        // Splits at blanks into at most three words, so a name holding a blank cannot be given;
        // words left out stay empty.
        words >> verb >> arg >> value;
        std::string error;
        if (verb == "part") {
            // The part replaces the one opened before it. On failure the reason has already been
            // printed, so the script ends without a second message.
            doc = OpenPartInEditor(std::filesystem::absolute(arg).string(), false);
            if (!doc) return 1;
        } else if (verb == "analysis") {
            // analysis STEP SAG: an analysis feature on the part's bodies, built.
            double step = 0.0, sag = 0.0;
            if (!doc || !Number(arg.c_str(), step) || !Number(value.c_str(), sag)) {
                error = "analysis needs a part and its step and sag";
            } else if (cadSpecObject_var f = NewAnalysisFeature(doc.get(), step, sag);
                       !f || f->Update() != S_OK) {
                error = "the analysis feature could not be built";
            }
        } else if (verb == "pick") {
            // pick NAME, in the last command started: an analysis feature of that name, else a body of the
            // part by alias, a face "ALIAS.FaceN" or a shape feature by name.
            cadSpecContainer* c = doc ? doc->FindApplicativeContainer("HVNTVRContainer") : nullptr;
            cadSpecObject* picked = nullptr;
            // With no container the loop runs over an empty list. It does not stop at a match, so
            // of several features with one name the last is taken.
            for (cadSpecObject* f : c ? c->ListMembers("HOLVANE") : std::vector<cadSpecObject*>{})
                if (f->GetName() == arg) picked = f;
            // Null when no command is running or when the last one is not a state command and so
            // takes no picks.
            auto* state = running.empty() ? nullptr : dynamic_cast<cadStateCommand*>(running.back().get());
            cadBody* body = doc && doc->GetPart() ? doc->GetPart()->FindBody(arg) : nullptr;
            bool taken = false;
            // A feature goes before a body of the same name, and a body before a plain name.
            // "Body.1.Face3" matches neither, contains ".Face" and is offered to the face agent; a
            // name without ".Face" goes to the feature agent.
            if (state && picked)
                taken = state->Valuate("TavrinAgent", picked->GetType(), picked);
            else if (state && body)
                taken = state->Valuate("BodyEntityAgent", "CATIMechanicalTool", body);
            else if (state && doc)
                taken = state->Valuate(
                    arg.find(".Face") != std::string::npos ? "FaceEntityAgent" : "FeatureEntityAgent", arg);
            // Tested before the refusal, because taken is also false when there was no command or
            // no part to pick with.
            if (!state || !doc)
                error = "nothing to pick " + arg + " with";
            else if (!taken)
                error = arg + " cannot be picked";
        } else if (verb == "edit") {
            // edit NAME: the feature of that name reopened in its command, as a double click does.
            cadSpecContainer* c = doc ? doc->FindApplicativeContainer("HVNTVRContainer") : nullptr;
            cadSpecObject* target = nullptr;
            for (cadSpecObject* f : c ? c->ListMembers("HOLVANE") : std::vector<cadSpecObject*>{})
                if (f->GetName() == arg) target = f;
            // A name that is not found and a feature that has no edit command both end in the same
            // message below.
            cadPtr<cadIEdit> edit(target);
            cadRef<cadCommand> cmd;
            if (!edit || !cadSucceeded(edit->Activate(target, cmd)) || !cmd)
                error = arg + " cannot be edited";
            else
                running.push_back(cmd);
        } else if (verb == "tree") {
            // Without a part this prints nothing and is not an error.
            if (doc) PrintFeatures(doc.get());
        } else if (verb == "start") {
            cadRef<cadCommand> cmd = cadStartHeader(arg);
            if (!cmd)
                error = "no command for header " + arg;
            else
                running.push_back(cmd);
        } else if (verb == "show") {
            for (const cadDlgControl* d : cadShownDialogs())
                std::printf("%s", cadDumpDialog(*d).c_str());
        } else if (verb == "env") {
            // Changes the environment of this process only, replacing an older value, so it acts
            // on later steps that read the variable. With the value left out the variable is set
            // to an empty string.
            setenv(arg.c_str(), value.c_str(), 1);
        } else {
            // A verb not known here is taken as a dialog step. It gets the whole line, not the
            // split words, and answers with an error text that is empty when the step was done.
            error = cadRunDialogStep(line);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "cadhost: %s line %d: %s\n", argv[2], number, error.c_str());
            return 1;
        }
        // Looked through after each step, since a step can end a command other than the last. The
        // name is printed before the erase drops the reference, and erase gives the next position,
        // so only the other branch advances. After an end, picks go to the command that is now
        // last.
        for (auto it = running.begin(); it != running.end();)
            if ((*it)->IsEnded()) {
                std::printf("%s ended\n", (*it)->GetName().c_str());
                it = running.erase(it);
            } else {
                ++it;
            }
    }
    // Commands still running when the script ends are dropped without a message and do not count
    // as a failure.
    return 0;
}

} // namespace

// Chooses the command by the first argument and returns its result as the exit code. Commands that
// take arguments check their number themselves; workbench takes none, so the count is tested here
// and anything extra ends in the usage text.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "tessellate") == 0) return Tessellate(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "analyze") == 0) return Analyze(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "features") == 0) return Features(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "reopen") == 0) return Reopen(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "step") == 0) return Step(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "workbench") == 0) return Workbench();
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return RunScript(argc, argv);
    return Usage();
}
