#pragma once

#include <array>
#include <memory>
#include <string>

#include "cadViewer.h"

class ILumoView;
class glOffscreenSurface;

// One off-screen picture of a viewer at its size: the framed 3D reps seen from the front (x to the right,
// z up), unlit in their colours, and the 2D layer over them in the 2D viewpoint's units.
class cadViewerPicture {
public:
    // Null, with the reason, when no off-screen context can be had.
    static std::unique_ptr<cadViewerPicture> Create(const cadViewer& viewer, std::string* error = nullptr);
    ~cadViewerPicture();
    cadViewerPicture(const cadViewerPicture&) = delete;
    cadViewerPicture& operator=(const cadViewerPicture&) = delete;

    // Draws one frame; false when the view cannot draw.
    bool Draw();
    // The pixel at (x, y) counted from the top left, as the 2D viewpoint counts pixels.
    std::array<int, 3> Pixel(int x, int y) const;

private:
    class Painter;
    cadViewerPicture(const cadViewer& viewer, std::unique_ptr<glOffscreenSurface> surface, ILumoView* view);

    const cadViewer& m_viewer;
    std::unique_ptr<glOffscreenSurface> m_surface;
    ILumoView* m_view;
    std::unique_ptr<Painter> m_painter;
};
