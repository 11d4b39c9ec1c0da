#pragma once
// What a look-and-feel is bound to: the 3D view's viewer view, its camera and its window. None is
// owned; the 3D view outlives the look-and-feel it holds.

class ILumoView;
class QWidget;
class lmoCamera;

struct tvCadViewBinding {
    ILumoView* viewer = nullptr;
    lmoCamera* camera = nullptr;
    QWidget* window = nullptr;
};
