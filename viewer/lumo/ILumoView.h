#pragma once

#include "lmoTypes.h"

#include <cstdint>

class ILumoCamera;
class ILumoLight;
class ILumoScene;
class ILumoViewListener;
class lmoEventManager;

// A GL view on one surface. Expected calling order: ILumoApi::CreateView, Initialize,
// AddViewListener, SetScene, lights; per frame Draw then Present; Resize on every size change.
class ILumoView {
public:
    virtual ~ILumoView();
    // Makes the GL context and sets up its state, the camera and the raster font. Returns
    // LUMO_NO_CONTEXT when no context could be made or made current; the view then stays
    // usable but draws nothing.
    virtual EnumLumoError Initialize() = 0;
    virtual EnumLumoError SetEventManager(lmoEventManager* manager) = 0;
    virtual EnumLumoError SetScene(ILumoScene* scene) = 0;
    virtual ILumoScene* GetScene() const = 0;
    virtual EnumLumoError Present() = 0;
    virtual EnumLumoError Draw() = 0;
    // Selection-mode pick of the scene under the window point; the number of hit records
    // (negative when the buffer overflowed).
    virtual int Pick(int x, int y, int size, std::uint32_t* buffer, EnumLumoDrawWhat mode,
                     unsigned char mask) = 0;
    virtual EnumLumoError Redraw() = 0;
    virtual EnumLumoError EnableLight(ILumoLight* light) = 0;
    virtual EnumLumoError Reserved10(long argument) = 0;
    virtual EnumLumoError Reserved11() = 0;
    virtual bool Reserved12(long argument) = 0;
    virtual EnumLumoError Reserved13(long argument) = 0;
    virtual ILumoCamera* GetCamera() const = 0;
    virtual EnumLumoError Resize(int width, int height) = 0;
    virtual EnumLumoError SetRenderMode(EnumLumoDrawWhat mode) = 0;
    virtual EnumLumoDrawWhat GetRenderMode() const = 0;
    virtual EnumLumoError SetSelectionMask(unsigned char mask) = 0;
    virtual unsigned char GetSelectionMask() const = 0;
    virtual EnumLumoError ToggleCulling() = 0;
    virtual bool IsCulling() const = 0;
    virtual EnumLumoError ToggleDisplayList() = 0;
    virtual bool IsDisplayList() const = 0;
    virtual EnumLumoError AddViewListener(ILumoViewListener* listener) = 0;
    virtual EnumLumoError RemoveViewListener(ILumoViewListener* listener) = 0;
    virtual EnumLumoError DrawGradientBackground() = 0;
    virtual bool MakeCurrent() = 0;
};
