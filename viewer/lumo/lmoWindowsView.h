#pragma once

#include "ILumoSceneListener.h"
#include "ILumoView.h"

#include <memory>
#include <vector>

class glContext;
class glSurface;
class lmoCamera;
class lmoScene;
class lmoTextDrawHelper;

// The library's view: a GL context on one surface (an X11 window, or an off-screen buffer),
// its camera, the scene it shows and the listeners through which the program draws. The view
// draws no scene geometry in its frame; the scene graph is drawn by picking and by the
// optional display list.
class lmoWindowsView : public ILumoView, public ILumoSceneListener {
public:
    // The surface is not owned and must outlive the view.
    explicit lmoWindowsView(glSurface* window);
    ~lmoWindowsView() override;
    lmoWindowsView(const lmoWindowsView&) = delete;
    lmoWindowsView& operator=(const lmoWindowsView&) = delete;

    EnumLumoError Initialize() override;
    EnumLumoError SetEventManager(lmoEventManager* manager) override;
    EnumLumoError SetScene(ILumoScene* scene) override;
    ILumoScene* GetScene() const override;
    EnumLumoError Present() override;
    EnumLumoError Draw() override;
    int Pick(int x, int y, int size, std::uint32_t* buffer, EnumLumoDrawWhat mode,
             unsigned char mask) override;
    EnumLumoError Redraw() override;
    EnumLumoError EnableLight(ILumoLight* light) override;
    EnumLumoError Reserved10(long argument) override;
    EnumLumoError Reserved11() override;
    bool Reserved12(long argument) override;
    EnumLumoError Reserved13(long argument) override;
    ILumoCamera* GetCamera() const override;
    EnumLumoError Resize(int width, int height) override;
    EnumLumoError SetRenderMode(EnumLumoDrawWhat mode) override;
    EnumLumoDrawWhat GetRenderMode() const override;
    EnumLumoError SetSelectionMask(unsigned char mask) override;
    unsigned char GetSelectionMask() const override;
    EnumLumoError ToggleCulling() override;
    bool IsCulling() const override;
    EnumLumoError ToggleDisplayList() override;
    bool IsDisplayList() const override;
    EnumLumoError AddViewListener(ILumoViewListener* listener) override;
    EnumLumoError RemoveViewListener(ILumoViewListener* listener) override;
    EnumLumoError DrawGradientBackground() override;
    bool MakeCurrent() override;

    // Refits the camera to the scene's box and redraws.
    void OnSceneChanged() override;

private:
    void FireEvent(int kind, int value);
    void FitCameraToScene();
    void CompileDisplayList();

    lmoEventManager* m_eventManager = nullptr;
    ILumoScene* m_scene = nullptr;
    lmoCamera* m_camera = nullptr;
    lmoTextDrawHelper* m_textHelper = nullptr;
    bool m_displayListOn = false;
    bool m_cullingOn = true;
    EnumLumoDrawWhat m_renderMode = LUMO_DRAW_SHADED_DEFAULT;
    unsigned char m_selectionMask = 255;
    glSurface* m_window;
    std::unique_ptr<glContext> m_context;
    bool m_initialized = false;
    EnumLumoError m_initializeResult = LUMO_OK;
    unsigned int m_displayList = 0;
    std::vector<ILumoViewListener*> m_listeners;
};
