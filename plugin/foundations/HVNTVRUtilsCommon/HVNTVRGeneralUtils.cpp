/*
 * Shared helpers that reach the current document through the session's editor, collect bodies,
 * faces and features as selection items, compute mesh settings and triangle areas, build file
 * names and report errors. The editor is the common starting point: without one the accessors
 * return null, and the helpers built on them give an empty or failed result. Item collection goes
 * from the part to its bodies and from there to the solid a body request returns. Error codes
 * become catalogue text, shown in the main window or printed when there is none.
 */
#include "HVNTVRGeneralUtils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cadIBodyRequest.h"
#include "cadMsgCatalog.h"
#include "cadSession.h"

namespace {

constexpr const char* kCatalog = "HVNTVRGeneralUtils";

// Decimals assumed when the unit settings cannot be read.
constexpr int kFallbackDecimals = 2;

// Accepts both slash styles. Text without a separator comes back whole, and a path ending in one
// gives an empty name.
std::string LastComponent(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the suffix. The comparison is case-sensitive.
std::string WithoutSuffix(const std::string& text, const std::string& suffix) {
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        return text.substr(0, text.size() - suffix.size());
    return text;
}

} // namespace

// The editor's document stays the owner; the caller gets a plain pointer and must not delete it.
cadDocument* HVNTVRGeneralUtils::GetCurrentDocument() {
    cadEditor* editor = cadSession::Get().GetCurrentEditor();
    return editor ? editor->document.get() : nullptr;
}

// Points at a member of the editor, so the result must not be kept beyond the editor's life.
cadViewer* HVNTVRGeneralUtils::GetCurrentViewer() {
    cadEditor* editor = cadSession::Get().GetCurrentEditor();
    return editor ? &editor->viewer : nullptr;
}

std::string HVNTVRGeneralUtils::GetDocumentName() {
    cadDocument* doc = GetCurrentDocument();
    return doc ? doc->GetStorageName() : std::string();
}

cadPart* HVNTVRGeneralUtils::GetPrtPart() {
    return GetPrtPart(GetCurrentDocument());
}

cadPart* HVNTVRGeneralUtils::GetPrtPart(cadDocument* document) {
    return document ? document->GetPart() : nullptr;
}

cadSelectionSet* HVNTVRGeneralUtils::GetCSO() {
    cadEditor* editor = cadSession::Get().GetCurrentEditor();
    return editor ? &editor->cso : nullptr;
}

// The highlight helpers below work on this set, and fail with E_FAIL when there is no editor.
cadSelectionSet* HVNTVRGeneralUtils::GetHSO() {
    cadEditor* editor = cadSession::Get().GetCurrentEditor();
    return editor ? &editor->hso : nullptr;
}

std::string HVNTVRGeneralUtils::GetValidName(cadBody* body) {
    return body ? body->GetAlias() : std::string();
}

// Compares the implementations, since one object can be reached through different interface
// pointers. A null on either side gives false, even when both are null.
bool HVNTVRGeneralUtils::IsSame(cadBaseUnknown* a, cadBaseUnknown* b) {
    return a && b && a->GetImpl() == b->GetImpl();
}

// A nonzero emptyFirst replaces the current highlight; zero adds to it.
HRESULT HVNTVRGeneralUtils::HighlightSelection(cadBaseUnknown* object, int emptyFirst) {
    cadSelectionSet* hso = GetHSO();
    if (!hso || !object) return E_FAIL;
    if (emptyFirst) hso->Empty();
    hso->Add(object);
    return S_OK;
}

HRESULT HVNTVRGeneralUtils::DeHighLightSelection() {
    cadSelectionSet* hso = GetHSO();
    if (!hso) return E_FAIL;
    hso->Empty();
    return S_OK;
}

HRESULT HVNTVRGeneralUtils::DeHighLightSelection(cadBaseUnknown* object) {
    cadSelectionSet* hso = GetHSO();
    if (!hso) return E_FAIL;
    hso->Remove(object);
    return S_OK;
}

HRESULT HVNTVRGeneralUtils::GetBBox(const cadSolid* solid, double box[6]) {
    if (!solid) return E_FAIL;
    solid->GetBoundingBox(box);
    return S_OK;
}

// The box holds the three minimum coordinates, then the three maximum ones. A box from (0, 0, 0)
// to (10, 40, 5) gives 40; without a solid the result is 0.
double HVNTVRGeneralUtils::GetBoundingBoxMaxLength(const cadSolid* solid) {
    double b[6] = {};
    if (!cadSucceeded(GetBBox(solid, b))) return 0.0;
    return std::max({b[3] - b[0], b[4] - b[1], b[5] - b[2]});
}

// Resolution acts as a percentage, and higher values give a finer mesh. At 0 the sag is 1 and the
// step 0.04 times the length; at 100 they are 0.01 and 0.004 times the length. Only the step
// scales with the length.
void HVNTVRGeneralUtils::ComputeStepSagValue(float resolution, double length, double& step, double& sag) {
    const double r = resolution;
    sag = std::pow(10.0, -2.0 * r / 100.0);
    step = 4.0 * length * std::pow(10.0, -(r / 100.0 + 2.0));
}

// Half the cross product of the edges from p2 to p3 and from p2 to p1, so the vector's length is
// the triangle's area. Its direction follows the right-hand rule for the order p1, p2, p3;
// swapping two points reverses it.
void HVNTVRGeneralUtils::GetAreaVector(const double p1[3], const double p2[3], const double p3[3],
                                       double out[3]) {
    const double u[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
    const double v[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    out[0] = (u[1] * v[2] - u[2] * v[1]) / 2.0;
    out[1] = (u[2] * v[0] - u[0] * v[2]) / 2.0;
    out[2] = (u[0] * v[1] - u[1] * v[0]) / 2.0;
}

// A right triangle with legs 3 and 4 gives 6; points on one line give 0.
double HVNTVRGeneralUtils::GetArea(const double p1[3], const double p2[3], const double p3[3]) {
    double a[3];
    GetAreaVector(p1, p2, p3, a);
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

bool HVNTVRGeneralUtils::IsBodyEmpty(const cadSolid* solid) {
    return !solid || !solid->HasVolume();
}

// Uses the first 3D result and shares its ownership, so the solid lives at least as long as the
// returned pointer. A body without the request interface, a failed request and an empty result all
// give null.
std::shared_ptr<const cadSolid> HVNTVRGeneralUtils::GetBodyFromRequest(cadBaseUnknown* body) {
    cadPtr<cadIBodyRequest> request(body);
    std::vector<std::shared_ptr<const cadSolid>> results;
    if (!request || !cadSucceeded(request->GetResults(kcad3DResult, results)) || results.empty())
        return nullptr;
    return results.front();
}

// A list that already has entries is returned untouched, even without a part, so pass an empty
// list to collect again. Bodies used as boolean operands are left out.
bool HVNTVRGeneralUtils::GetBodyList(cadPart* part, std::vector<cadBody*>& list) {
    if (!list.empty()) return true;
    if (!part) return false;
    for (int i = 0; i < part->GetBodyCount(); ++i)
        if (!part->GetBody(i)->IsBooleanOperand()) list.push_back(part->GetBody(i));
    return !list.empty();
}

bool HVNTVRGeneralUtils::GetBodyList(std::vector<cadBody*>& list) {
    return GetBodyList(GetPrtPart(), list);
}

// Unlike GetBodyList, this also drops bodies without volume, and it appends to whatever the list
// already holds. GetFace and GetFeature number bodies by their position in this list, counting
// from 1.
bool HVNTVRGeneralUtils::GetEntityList(std::vector<cadBody*>& list) {
    if (cadPart* part = GetPrtPart())
        for (int i = 0; i < part->GetBodyCount(); ++i) {
            cadBody* b = part->GetBody(i);
            if (!b->IsBooleanOperand() && !IsBodyEmpty(GetBodyFromRequest(b).get())) list.push_back(b);
        }
    return !list.empty();
}

// The body must not be null. Item numbers start at 1, so the first item in an empty list gets
// index 1.
bool HVNTVRGeneralUtils::AppendBodyList(cadBody* body, tckBodyItems& items) {
    auto item = std::make_unique<tckBodyItem>();
    item->index = static_cast<int>(items.size()) + 1;
    item->name = body->GetAlias();
    item->body = body;
    item->bodyRequest = body;
    item->bodyFeature = body;
    items.push_back(std::move(item));
    return true;
}

// A null or empty body adds nothing and raises no message. The result then tells whether the list
// holds items from earlier calls.
bool HVNTVRGeneralUtils::GetBody(cadBody* body, tckBodyItems& items) {
    if (body && !IsBodyEmpty(GetBodyFromRequest(body).get())) {
        if (body->IsBooleanOperand()) {
            DisplayErrorMessage(8);
            return false;
        }
        AppendBodyList(body, items);
    }
    return !items.empty();
}

bool HVNTVRGeneralUtils::AppendFace(cadBody* body, int bodyIndex, const cadFace* face, tckFaceItems& items) {
    auto solid = GetBodyFromRequest(body);
    for (int i = 0; solid && i < solid->GetFaceCount(); ++i) {
        // Faces are matched by address, not by geometry, so the pointer has to come from the same
        // solid that the body request returns here.
        if (&solid->GetFace(i) != face) continue;
        auto item = std::make_unique<tckFaceItem>();
        item->index = static_cast<int>(items.size()) + 1;
        item->bodyIndex = bodyIndex;
        // The face index counts from 0 and the name from 1: index 0 on a body called "Rib" gives
        // "Rib.Face1".
        item->name = body->GetAlias() + ".Face" + std::to_string(face->index + 1);
        item->face = face;
        item->bodyFeature = body;
        // Needs the face and the body set above; without either it looks nothing up.
        GetSpecObjectOnFace(item.get());
        items.push_back(std::move(item));
        return true;
    }
    return false;
}

// Stops at the first body that owns the face, so at most one item is added per call.
bool HVNTVRGeneralUtils::GetFace(tckFaceItems& items, const cadFace* face) {
    std::vector<cadBody*> bodies;
    GetEntityList(bodies);
    for (size_t b = 0; b < bodies.size(); ++b)
        if (AppendFace(bodies[b], static_cast<int>(b) + 1, face, items)) return true;
    return false;
}

// There is no stop after a match, so features of the same name in a body each get an item.
void HVNTVRGeneralUtils::AppendFeature(cadBody* body, int bodyIndex, const std::string& feature,
                                       tckFeatureItems& items) {
    for (const cadShapeFeature& f : body->GetFeatures()) {
        if (f.name != feature) continue;
        auto item = std::make_unique<tckFeatureItem>();
        item->index = static_cast<int>(items.size()) + 1;
        item->bodyIndex = bodyIndex;
        item->name = f.name;
        item->shapeFeature = &f;
        item->bodyFeature = body;
        items.push_back(std::move(item));
    }
}

// Searches all the listed bodies, unlike GetFace. The result is also true when the list had items
// before the call and nothing matched.
bool HVNTVRGeneralUtils::GetFeature(tckFeatureItems& items, const std::string& feature) {
    std::vector<cadBody*> bodies;
    GetEntityList(bodies);
    for (size_t b = 0; b < bodies.size(); ++b)
        AppendFeature(bodies[b], static_cast<int>(b) + 1, feature, items);
    return !items.empty();
}

const cadShapeFeature* HVNTVRGeneralUtils::GetSpecObjectOnFace(tckFaceItem* item) {
    if (!item) return nullptr;
    // A feature found earlier is reused, and an item lacking its face or body is left as it is.
    if (item->faceFeature || !item->face || !item->bodyFeature) return item->faceFeature;
    // The generating feature may belong to a body that a boolean of this one consumed.
    const std::string& name = item->face->generatingFeature;
    // The item's own body is asked first, so it wins when another body has a feature of the same
    // name. The loop ends at the first hit, and the result is null when no body knows the name.
    item->faceFeature = item->bodyFeature->FindFeature(name);
    if (cadPart* part = item->bodyFeature->GetPart())
        for (int b = 0; b < part->GetBodyCount() && !item->faceFeature; ++b)
            item->faceFeature = part->GetBody(b)->FindFeature(name);
    return item->faceFeature;
}

// The folder is joined without a separator, so it has to end in one. A document
// "/parts/Rib.CATPart" gives "Rib.tvr" in the temporary folder.
int HVNTVRGeneralUtils::CreateTvrFileName(std::string& out) {
    out = cadSession::Get().GetTempFolder() + WithoutSuffix(LastComponent(GetDocumentName()), ".CATPart") +
          ".tvr";
    return 0;
}

// Keeps the document's own extension and puts the session time between it and the new one, as in
// "Rib.CATPart.1000.tv". A null document stands for the current one.
int HVNTVRGeneralUtils::CreateTempFileName(const char* extension, cadDocument* document, std::string& out) {
    const std::string storage = document ? document->GetStorageName() : GetDocumentName();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".%ld", static_cast<long>(cadSession::Get().Now()));
    out = cadSession::Get().GetTempFolder() + LastComponent(storage) + stamp + extension;
    return 0;
}

int HVNTVRGeneralUtils::CreateGeomFileName(std::string& out, cadDocument* document) {
    return CreateTempFileName(".tv", document, out);
}

int HVNTVRGeneralUtils::CreateTckFileName(std::string& out, cadDocument* document) {
    return CreateTempFileName(".tck", document, out);
}

// Keeps the document's folder, so "/parts/Rib.CATPart" gives "/parts/Rib.TVAnalysis". Without a
// current document the output is left unchanged and the result is still 0.
int HVNTVRGeneralUtils::CreateSaveFileName(std::string& out) {
    if (cadDocument* doc = GetCurrentDocument())
        out = WithoutSuffix(doc->GetStorageName(), ".CATPart") + ".TVAnalysis";
    return 0;
}

// An empty path stays empty, because a lone slash would turn it into the root folder.
int HVNTVRGeneralUtils::AddBackSlash(std::string& path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return 0;
}

HRESULT HVNTVRGeneralUtils::OpenHelpDocuments(const std::string& subFolder, const std::string& folder,
                                              int folderIsHelp) {
    std::string help = folder;
    // With folderIsHelp set, folder is already the help folder and subFolder is ignored.
    if (!folderIsHelp) {
        AddBackSlash(help);
        help += subFolder;
    }
    AddBackSlash(help);
    const std::string page = help + "Index.htm";
    const bool exists = std::filesystem::exists(page);
    // A page in a composed folder is opened only if it exists, while one in a given help folder is
    // opened regardless. The return value reports existence in both cases.
    if (exists || folderIsHelp) cadSession::Get().OpenUrl(page);
    return exists ? S_OK : E_FAIL;
}

HRESULT HVNTVRGeneralUtils::GetDecimalPlacesReadWrite(int& decimals) {
    return cadSession::Get().GetLengthDecimals(false, decimals);
}

HRESULT HVNTVRGeneralUtils::GetDecimalPlacesReadOnly(int& decimals) {
    return cadSession::Get().GetLengthDecimals(true, decimals);
}

// Half a unit of the last displayed decimal: 2 decimals give 0.005 and 3 give 0.0005.
double HVNTVRGeneralUtils::GetEvalTolerance(eDecimalType type) {
    int d = kFallbackDecimals;
    HRESULT rc = type == eReadWrite ? GetDecimalPlacesReadWrite(d) : GetDecimalPlacesReadOnly(d);
    // Set again because the failed call may have changed the number.
    if (!cadSucceeded(rc)) d = kFallbackDecimals;
    return 0.5 * std::pow(10.0, -d);
}

double HVNTVRGeneralUtils::GetRoundedOffValue(double value) {
    // Two decimals as printed and read back, independent of the user's locale.
    char text[64];
    auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    double out = value;
    // A number too long for the buffer is returned unrounded, since out starts as the value
    // itself.
    if (printed.ec == std::errc()) std::from_chars(text, printed.ptr, out);
    return out;
}

// Codes outside the table, such as 1 and 16, get the fixed text at the end; a new code needs an
// entry here as well as its catalogue key.
std::string HVNTVRGeneralUtils::GetErrorText(int code) {
    static const std::pair<int, const char*> kKeys[] = {
        {2, "ErrorMessage.CouldNotCreateThicknessChecker2"},
        {3, "ErrorMessage.InvalidMinMax"},
        {4, "ErrorMessage.InvalidMin1"},
        {5, "ErrorMessage.InvalidMin2"},
        {6, "ErrorMessage.InvalidMax1"},
        {7, "ErrorMessage.InvalidMax2"},
        {8, "ErrorMessage.InvalidBooleanBody"},
        {9, "ErrorMessage.InvalidFace"},
        {10, "ErrorMessage.EnvPexCatiaNotFound"},
        {11, "ErrorMessage.FailedTavrinProcess"},
        {12, "ErrorMessage.InvalidToolResults"},
        {13, "ErrorMessage.InvalidFileExtension"},
        {14, "ErrorMessage.IncorrectVersion"},
        {15, "ErrorMessage.FileCorrupted"},
        {17, "ErrorMessage.FileInaccessible"},
        {18, "ErrorMessage.CouldNotCreateAnnotations"},
        {19, "ErrorMessage.InvalidXmlFile"},
    };
    for (const auto& [c, key] : kKeys)
        if (c == code) return cadMsgCatalog::BuildMessage(kCatalog, key, "");
    return "Unexpected Error";
}

void HVNTVRGeneralUtils::DisplayErrorMessage(const std::string& text) {
    cadSession& session = cadSession::Get();
    // Without a main window the text goes to standard output, flushed so that it appears at once.
    if (!session.HasMainWindow()) {
        std::printf("\nError: %s\n\n", text.c_str());
        std::fflush(stdout);
        return;
    }
    session.Notify(cadMsgCatalog::BuildMessage(kCatalog, "ErrorMessage.Title", ""), text);
}

void HVNTVRGeneralUtils::DisplayErrorMessage(int code) {
    DisplayErrorMessage(GetErrorText(code));
}

// Appends one line of date, time and text separated by tabs, opening and closing the log on each
// call. A null text is written as an empty field, and a log that cannot be opened is reported to
// the user while the entry is dropped.
void HVNTVRGeneralUtils::WriteLog(const char* text) {
    const std::string path = cadSession::Get().GetTempFolder() + "TavrinLog.tvLog";
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        DisplayErrorMessage("Could not open the log file.");
        return;
    }
    std::time_t now = cadSession::Get().Now();
    std::tm local{};
    localtime_r(&now, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    std::fprintf(f, "%s\t%s\t%s\n", date, time, text ? text : "");
    std::fclose(f);
}
