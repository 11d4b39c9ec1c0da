#pragma once

// The base of the tools' renderers: the tool views forward their scene pass (OnDraw, after the clear)
// and overlay pass (OnPresent, before the buffers are swapped) here. The base draws nothing.
class tvRenderer {
public:
    virtual ~tvRenderer() = default;
    virtual void OnPresent() {}
    virtual void OnDraw() {}
    virtual void ResetPick() {}
};
