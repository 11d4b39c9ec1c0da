#pragma once
// Pictures of the report: the capture of a window's client area and the BMP file of a picture.

#include "tvReportStore.h"

#include <QImage>

#include <string>

class QWidget;

// The picture size for a client area: kReportPictureWidth wide, the height in proportion with the
// fraction dropped. False for a client area without width or height.
bool tvReportPictureSize(int clientWidth, int clientHeight, int* width, int* height);

// The window's whole client area stretched into a picture of width x height. Without a window or for an
// empty size shows "Error while generating view of the model" and returns false, out unchanged.
bool tvCaptureViewBitmap(QWidget* window, int width, int height, QImage* out);
// The same from a picture of the client area already read back (the 3D view's frame buffer).
bool tvCaptureViewBitmap(const QImage& client, int width, int height, QImage* out);

// A bottom-up 24-bit Windows bitmap file (file header 14 bytes, information header 40, rows padded to
// 4 bytes), created or replaced. False for an empty path or picture or when the file cannot be written.
bool tvWriteBitmapFile(const QImage& picture, const std::string& path);
