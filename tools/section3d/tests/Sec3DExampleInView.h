#pragma once
// The example part opened into a 240 x 180 3D view on a blue background, in an application whose 3D
// section tool is started on it; settings in a temporary folder. The window tests of the tool share it.

#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "tvToolInView.h"

#include <string>

struct Sec3DExampleInView : tvToolInView {
    explicit Sec3DExampleInView(const std::string& tag) : tvToolInView(tag) {
        if (!Show({.slot = tvToolSlot::Section3D,
                   .tool = tvToolOf<Sec3DTool>(),
                   .model = TAVRIN_EXAMPLES "/plate_with_hole.stl",
                   .width = 240,
                   .height = 180,
                   .activeView = false}))
            return;
        app->StartTool(tool, Sec3DTool::kCmdStart);
        toolDoc = static_cast<Sec3DDoc*>(tool->GetActiveDoc());
        ok = toolDoc && toolDoc->IsRunning();
    }

    Sec3DDoc* toolDoc = nullptr;
    bool ok = false;
};
