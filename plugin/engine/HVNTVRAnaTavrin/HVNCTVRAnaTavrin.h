#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HVNITVRAnaTavrin.h"
#include "cadBaseUnknown.h"

class cadViewer;
class cad3DCustomRep;
class hvpexLibrary;
class hvpexLibFace;
class hvpexLibFacet;
class HVNTVRColorBandViewer;

// The engine component answering HVNITVRAnaTavrin: one per task, made by its caller (the platform never
// creates it). It owns the library it loads or imports, the result rep it shows and the legend.
class HVNCTVRAnaTavrin : public virtual cadBaseUnknown, public HVNITVRAnaTavrin {
    CAD_DECLARE_CLASS()
public:
    // Sentinels of the model values while no facet was counted.
    static constexpr double kNoMinimum = 1e9;
    static constexpr double kNoMaximum = -1e9;
    // The colour of facets without a usable value.
    static constexpr long kNoValueColor = 15647940;

    HVNCTVRAnaTavrin();
    ~HVNCTVRAnaTavrin() override;
    HVNCTVRAnaTavrin(const HVNCTVRAnaTavrin&) = delete;
    HVNCTVRAnaTavrin& operator=(const HVNCTVRAnaTavrin&) = delete;

    HRESULT Tessellate(const std::string& path, std::vector<cadBody*>& bodies,
                       std::vector<std::unique_ptr<tckFaceItem>>& faces,
                       std::vector<std::unique_ptr<tckFeatureItem>>& features, int& selectionMode,
                       unsigned char& resolutionMode, double& resolution, double& step, double& sag) override;
    HRESULT LaunchTavrin(const std::string& file, const std::string& options, const int& wait) override;
    HRESULT LoadLibrary(const char* path) override;
    HRESULT SaveThicknessCheckerResults(const char* path) override;
    HRESULT LoadThicknessCheckerResults(const char* path) override;
    HRESULT RunThicknessChecker(eMethod method, std::string& methodText) override;
    HRESULT PostRunProcess(unsigned char ignoreEdges, double& threshold,
                           const std::string& methodText) override;
    HRESULT GetModelMin(double& out) override;
    HRESULT GetModelMax(double& out) override;
    HRESULT GetModelAvg(double& out) override;
    HRESULT DisplayModel(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                         Manipulators& manipulators) override;
    HRESULT LaunchCriticalAnalysis(const hvpexImpExpData& header) override;
    HRESULT ImportLibrary(const char* path, hvpexImpExpData& header) override;
    HRESULT DisplayModelOnImport(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                                 Manipulators& manipulators) override;

    // Resets every facet's result, visited flag and tag.
    HRESULT CleanLibrary();
    // The library loaded or imported, null before (for inspection).
    hvpexLibrary* GetLibrary() const { return m_library.get(); }
    const cad3DCustomRep* GetResultRep() const { return m_resultRep.get(); }

    // The method texts of the thickness-checker dialog's catalog.
    static std::string RayMethodText();
    static std::string SphereMethodText();
    // The method a stored display text denotes: the ray method for this platform's text of it, the
    // English text "Ray Method" or the language-free token "Method0" (so a document saved in another
    // language keeps its method); any other text the sphere method.
    static eMethod MethodOfText(const std::string& text);
    // The argument vector of the standalone program: the program, then the argument text split at blanks
    // outside double quotes (the quotes removed), as the program's command line would be read.
    static std::vector<std::string> SplitArguments(const std::string& text);

protected:
    bool QueryOwnInterface(const cadIID& iid, void** out) override;

private:
    HRESULT Display(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner,
                    Manipulators& manipulators, bool onImport);
    long GetFacetColor(HVNTVRColorBand* band, HVNTVRColorManager* manager, hvpexLibFacet* facet) const;
    long GetFacetColorOnImport(HVNTVRColorBand* band, HVNTVRColorManager* manager,
                               hvpexLibFacet* facet) const;
    void GetMaxBoundingBox(double box[6]) const;
    void CreateConnectivity();
    void ResetFacetFlag();
    void ComputeMinMaxAvgOnModel();
    void TagLowThicknessFacetsAtEdges(double threshold);
    void FlagNeighFacet(hvpexLibFacet* facet, double threshold);
    static bool IsEdgeCandidate(hvpexLibFacet* facet, double threshold, bool revolvedFace);

    // Debug dumps, switched on by the control file "debug.hvn" of the temporary folder.
    static std::optional<std::string> ReadControlLine(int line);
    static bool IsDetailOn();
    static std::optional<std::string> GetDumpPath(const char* extension);
    void GenerateLogFile(const std::string& methodText);
    void WriteOptions(std::FILE* f, const std::string& methodText) const;
    void WriteHeader(std::FILE* f) const;
    void DumpFaceData();

    std::unique_ptr<hvpexLibrary> m_library;
    double m_modelMin = 100000.0;
    double m_modelMax = -100000.0;
    double m_modelAvg = 0.0;
    bool m_framed = false;
    cadViewer* m_viewer = nullptr;
    std::unique_ptr<cad3DCustomRep> m_resultRep;
    std::unique_ptr<HVNTVRColorBandViewer> m_legend;
};
