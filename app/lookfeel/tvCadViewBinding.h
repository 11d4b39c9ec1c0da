#pragma once
// What a look-and-feel is bound to: the 3D view's viewer view, its camera, its window and its services.
// None is owned; the 3D view outlives the look-and-feel it holds.

class ILumoView;
class QWidget;
class lmoCamera;
class tvCadViewServices;

struct tvCadViewBinding {
    ILumoView* viewer = nullptr;
    lmoCamera* camera = nullptr;
    QWidget* window = nullptr;
    tvCadViewServices* services = nullptr;
};
