#pragma once
// A tool document's side panel.

class tvICollapsiblePanel {
public:
    virtual ~tvICollapsiblePanel() = default;
    // Width := client width, plus the scroll bar's room when none is shown (on the end of locate mode).
    virtual void UpdateWidth() = 0;
    // The frame was resized: the panel takes the height and scrolls back to its top.
    virtual void SetHeight(int height) = 0;
};
