#include "tvToolTestParts.h"

#include "tvStandInTools.h"

#include <utility>

tvAppParts tvToolTestParts(tvStepLog* log, tvRecordingFrame** frame, tvToolSlot slot, tvToolFactory real) {
    tvAppParts parts = tvRecordingParts(log, frame);
    parts.tools = tvStandInToolFactories();
    tvPutTool(parts, slot, std::move(real));
    return parts;
}

void tvPutTool(tvAppParts& parts, tvToolSlot slot, tvToolFactory real) {
    // The enum's value is the list index, and at() throws if the list is shorter.
    parts.tools.at(static_cast<size_t>(slot)) = std::move(real);
}
