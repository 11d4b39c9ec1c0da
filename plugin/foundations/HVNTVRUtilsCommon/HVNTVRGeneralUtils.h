#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cadBody.h"
#include "cadDocument.h"
#include "cadPart.h"
#include "cadSelectionSet.h"
#include "cadSpecInterfaces.h"
#include "cadSpecObject.h"
#include "cadTypes.h"
#include "cadViewer.h"
#include "tckItems.h"

// Which length decimals GetEvalTolerance reads: 0 those of editable fields, else those of read-only ones.
enum eDecimalType { eReadWrite = 0, eReadOnly = 1 };

// The plug-ins' toolbox: current document and part, selection sets, eligible bodies, names of temporary
// and companion files, step and sag from the resolution, unit decimals, help pages, error display, log.
class HVNTVRGeneralUtils {
public:
    HVNTVRGeneralUtils() = default;
    virtual ~HVNTVRGeneralUtils() = default;

    // Platform access: null or E_FAIL when the object is missing.
    static cadDocument* GetCurrentDocument();
    static std::string GetDocumentName();
    static cadPart* GetPrtPart();
    static cadPart* GetPrtPart(cadDocument* document);
    // The current editor's viewer; null without an editor.
    static cadViewer* GetCurrentViewer();
    static cadSelectionSet* GetCSO();
    static cadSelectionSet* GetHSO();
    static std::string GetValidName(cadBody* body);
    static bool IsSame(cadBaseUnknown* a, cadBaseUnknown* b);
    static HRESULT HighlightSelection(cadBaseUnknown* object, int emptyFirst);
    static HRESULT DeHighLightSelection();
    static HRESULT DeHighLightSelection(cadBaseUnknown* object);

    // Geometry.
    static HRESULT GetBBox(const cadSolid* solid, double box[6]);
    static double GetBoundingBoxMaxLength(const cadSolid* solid);
    static void ComputeStepSagValue(float resolution, double length, double& step, double& sag);
    static void GetAreaVector(const double p1[3], const double p2[3], const double p3[3], double out[3]);
    static double GetArea(const double p1[3], const double p2[3], const double p3[3]);
    static bool IsBodyEmpty(const cadSolid* solid);
    // The first 3D result of the object's body request; null when it has none (or is no body).
    static std::shared_ptr<const cadSolid> GetBodyFromRequest(cadBaseUnknown* body);

    // Gathering: bodies of the part that no boolean consumes (GetEntityList: and that are not empty).
    static bool GetBodyList(cadPart* part, std::vector<cadBody*>& list);
    static bool GetBodyList(std::vector<cadBody*>& list);
    static bool GetEntityList(std::vector<cadBody*>& list);
    // Item gathering over the eligible bodies; each returns whether the collection holds anything after.
    static bool GetBody(cadBody* body, tckBodyItems& items);
    static bool GetFace(tckFaceItems& items, const cadFace* face);
    static bool GetFeature(tckFeatureItems& items, const std::string& feature);
    // The feature that built the item's face (resolved once and kept); null for a null item or none.
    static const cadShapeFeature* GetSpecObjectOnFace(tckFaceItem* item);

    // File names (all return 0); folders are joined with '/'.
    static int CreateTvrFileName(std::string& out);
    static int CreateGeomFileName(std::string& out, cadDocument* document = nullptr);
    static int CreateTckFileName(std::string& out, cadDocument* document = nullptr);
    static int CreateSaveFileName(std::string& out);
    // Appends the folder separator '/' unless the text is empty or already ends with one.
    static int AddBackSlash(std::string& path);
    static HRESULT OpenHelpDocuments(const std::string& subFolder, const std::string& folder,
                                     int folderIsHelp);

    // Units and numbers.
    static HRESULT GetDecimalPlacesReadWrite(int& decimals);
    static HRESULT GetDecimalPlacesReadOnly(int& decimals);
    static double GetEvalTolerance(eDecimalType type);
    static double GetRoundedOffValue(double value);

    // Feature-tree refresh: the redraw event of the feature, of its father, of every child of the root
    // (E_FAIL without children; the last child's result).
    static HRESULT RedrawForNavigate(cadSpecObject* feature);
    static HRESULT RedrawFatherForNavigate(cadSpecObject* feature);
    static HRESULT RedrawRootChildren(cadSpecObject* root);
    // Appends the file of every feature the current document's root lists for the interface: geometry
    // files for HVNITVRFeatTavrin, result files for HVNITVRFeatThicknessChecker. 0 without document,
    // container or root; a child's failure ends the walk and is returned.
    // The root of a container of the analysis features; null when it gives none.
    static cadSpecObject_var GetRootOf(cadBaseUnknown* container);
    static HRESULT GetAllFileNames(const cadIID& iid, std::vector<std::string>& names);

    // Messages and log.
    static void DisplayErrorMessage(const std::string& text);
    static void DisplayErrorMessage(int code);
    static std::string GetErrorText(int code);
    static void WriteLog(const char* text);

private:
    static bool AppendBodyList(cadBody* body, tckBodyItems& items);
    static bool AppendFace(cadBody* body, int bodyIndex, const cadFace* face, tckFaceItems& items);
    static void AppendFeature(cadBody* body, int bodyIndex, const std::string& feature,
                              tckFeatureItems& items);
    static HRESULT GetListOfFeatInAppCont(const cadIID& iid, std::unique_ptr<cadObjectList>& list);
    static HRESULT GetFileName(cadSpecObject* feature, std::string& name);
    static int CreateTempFileName(const char* extension, cadDocument* document, std::string& out);
};
