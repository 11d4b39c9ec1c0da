#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cadBaseUnknown.h"
#include "cadPtr.h"

class cadBody;
class cadCommand;
class cad2DManipulator;
class hvpexImpExpData;
class HVNTVRColorBand;
class HVNTVRColorManager;
struct tckFaceItem;
struct tckFeatureItem;

extern const cadIID IID_HVNITVRAnaTavrin;

// The thickness-checker method: one ray per facet, or the inscribed sphere.
enum eMethod { eRayMethod = 0, eSphereMethod = 1 };

// The in-process analysis engine: geometry file of a selection, its library, a thickness run and its
// results, the coloured display with its legend, and the hand-over to the standalone program. Every
// operation answers 0 or E_FAIL.
class HVNITVRAnaTavrin : public virtual cadBaseUnknown {
    CAD_DECLARE_INTERFACE(HVNITVRAnaTavrin)
public:
    using Manipulators = std::vector<std::unique_ptr<cad2DManipulator>>;

    // Selection mode 0 bodies, 1 the faces, 2 the features' faces; the first body names the part.
    virtual HRESULT Tessellate(const std::string& path, std::vector<cadBody*>& bodies,
                               std::vector<std::unique_ptr<tckFaceItem>>& faces,
                               std::vector<std::unique_ptr<tckFeatureItem>>& features, int& selectionMode,
                               unsigned char& resolutionMode, double& resolution, double& step,
                               double& sag) = 0;
    // The standalone program on the file, the option text in front of it; with wait, returns when it ends.
    virtual HRESULT LaunchTavrin(const std::string& file, const std::string& options, const int& wait) = 0;
    virtual HRESULT LoadLibrary(const char* path) = 0;
    virtual HRESULT SaveThicknessCheckerResults(const char* path) = 0;
    virtual HRESULT LoadThicknessCheckerResults(const char* path) = 0;
    virtual HRESULT RunThicknessChecker(eMethod method, std::string& methodText) = 0;
    virtual HRESULT PostRunProcess(unsigned char ignoreEdges, double& threshold,
                                   const std::string& methodText) = 0;
    virtual HRESULT GetModelMin(double& out) = 0;
    virtual HRESULT GetModelMax(double& out) = 0;
    virtual HRESULT GetModelAvg(double& out) = 0;
    // The caller owns the legend's manipulators appended to the collection.
    virtual HRESULT DisplayModel(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                                 Manipulators& manipulators) = 0;
    virtual HRESULT LaunchCriticalAnalysis(const hvpexImpExpData& header) = 0;
    virtual HRESULT ImportLibrary(const char* path, hvpexImpExpData& header) = 0;
    virtual HRESULT DisplayModelOnImport(HVNTVRColorBand* band, HVNTVRColorManager* manager,
                                         cadCommand* owner, Manipulators& manipulators) = 0;
};
using HVNITVRAnaTavrin_var = cadPtr<HVNITVRAnaTavrin>;
