#pragma once
// An application's parts for a tool's tests: the recording stand-ins of the shell, the stand-in tools in
// every slot of the tool list but one, and the real tool in that one.

#include "CNativeTVApp.h"
#include "tvRecordingParts.h"

#include <functional>
#include <memory>

// The slots of the application's tool list.
enum class tvToolSlot { Thickness = 0, Voxel = 1, Section3D = 2, Gap = 3, Section2D = 4 };

using tvToolFactory = std::function<std::unique_ptr<qmMetaTool>(CNativeTVApp*)>;

template <class Tool> tvToolFactory tvToolOf() {
    return [](CNativeTVApp* app) { return std::make_unique<Tool>(app); };
}

// The parts record into log; the frame pointer is left in *frame once the application has made it.
tvAppParts tvToolTestParts(tvStepLog* log, tvRecordingFrame** frame, tvToolSlot slot, tvToolFactory real);

// Another real tool in its slot.
void tvPutTool(tvAppParts& parts, tvToolSlot slot, tvToolFactory real);
