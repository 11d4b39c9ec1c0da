#pragma once

#include <memory>

#include "HVNITVRAnaTavrin.h"

class cadViewer;
class cad2DBagRep;
class cad2DCustomRep;

// The colour legend in the viewer's 2D layer: per band its area share and a rectangle of its colour, the
// band limits, a caption with the band count, and markers of the model's minimum and maximum.
class HVNTVRColorBandViewer {
public:
    explicit HVNTVRColorBandViewer(cadViewer* viewer) : m_viewer(viewer) {}
    ~HVNTVRColorBandViewer();
    HVNTVRColorBandViewer(const HVNTVRColorBandViewer&) = delete;
    HVNTVRColorBandViewer& operator=(const HVNTVRColorBandViewer&) = delete;

    // Replaces the legend shown; one manipulator per text and rectangle goes to the caller. 0.
    HRESULT Display(HVNTVRColorBand* band, HVNTVRColorManager* manager, cadCommand* owner, double minimum,
                    double maximum, HVNITVRAnaTavrin::Manipulators& manipulators, bool onImport);
    const cad2DCustomRep* GetLegendRep() const { return m_legendRep; }

private:
    void RemoveBag();

    cadViewer* m_viewer;
    std::unique_ptr<cad2DBagRep> m_bag;
    cad2DCustomRep* m_legendRep = nullptr; // child of the bag
};
