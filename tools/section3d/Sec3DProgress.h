#pragma once
// The 3D section run's progress: one process-wide indicator slot, set while a computation runs, and the
// toolkit callback that turns the toolkit's stages into the indicator's two stages. The callback also
// runs on the toolkit's worker threads; it only reads the slot.

#include "hvpexVec3.h"

#include <functional>
#include <string>

class tvIPanelDlgSectionPlane;
class tvMultiProgressIndicator;

class Sec3DProgressSlot {
public:
    explicit Sec3DProgressSlot(tvMultiProgressIndicator* indicator);
    ~Sec3DProgressSlot();
    Sec3DProgressSlot(const Sec3DProgressSlot&) = delete;
    Sec3DProgressSlot& operator=(const Sec3DProgressSlot&) = delete;
};

// Stages 0 to insert, 1 inserted, 2 to measure, 3 measured; 0 (stop) without an indicator or after Cancel.
int Sec3DProgressCallback(unsigned stage, int count);

// A section measured on the worker under the progress dialog at the panel's plane and resolution: once along
// its normal and, when that attempt answers `failed`, once along the reversed normal, which the panel then
// takes. `failed` when the panel has no plane; else the attempt's code.
int Sec3DMeasureAtPanelPlane(tvIPanelDlgSectionPlane* panel, const std::string& modelName, int failed,
                             const std::function<int(const hvpexVec3&, const hvpexVec3&, double)>& attempt);
