#pragma once

// Implemented by the program: OnDraw runs in ILumoView::Draw after the frame is cleared and
// framed, OnPresent in ILumoView::Present just before the buffers are swapped.
class ILumoViewListener {
public:
    virtual void OnPresent() = 0;
    virtual void OnDraw() = 0;

protected:
    ~ILumoViewListener() = default;
};
