/*
 * Turns a navigation mode into a Qt cursor and puts it on the window. tvModeCursorFor picks a
 * standard shape or a bitmap id, tvCursorImage makes a loaded bitmap's white transparent, and the
 * holder builds and applies the cursor. tvSetModeCursor shares one holder between its callers.
 */
#include "tvModeCursor.h"

#include "tvBitmaps.h"
#include "tvCadModes.h"

#include <QPixmap>
#include <QWidget>

tvModeCursorChoice tvModeCursorFor(int mode) {
    switch (mode) {
    case tvModeCross:
        return {tvCursorShape::Cross, 0};
    case tvModeRotate:
        return {tvCursorShape::Bitmap, 188};
    case tvModePan:
        return {tvCursorShape::SizeAll, 0};
    case tvModeZoomDynamic:
        return {tvCursorShape::SizeVertical, 0};
    case tvModeZoomWindow:
        return {tvCursorShape::Bitmap, 219};
    case tvModeProbe:
        return {tvCursorShape::Bitmap, 320};
    case tvModeCatiaCentre:
        return {tvCursorShape::Bitmap, 321};
    default:
        return {tvCursorShape::Arrow, 0};
    }
}

QImage tvCursorImage(const QImage& bitmap) {
    // Four bytes a pixel, so a scan line can be read as QRgb; the argument itself stays as it was.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bool white = qRed(row[x]) == 255 && qGreen(row[x]) == 255 && qBlue(row[x]) == 255;
            // Alpha is forced to 255: 0x00102030 becomes 0xFF102030, while 0x00FFFFFF becomes 0.
            row[x] = white ? qRgba(0, 0, 0, 0) : (row[x] | 0xFF000000u);
        }
    }
    return image;
}

bool tvModeCursorHolder::Set(QWidget* window, int mode) {
    tvModeCursorChoice choice = tvModeCursorFor(mode);
    QCursor cursor;
    switch (choice.shape) {
    case tvCursorShape::Cross:
        cursor = QCursor(Qt::CrossCursor);
        break;
    case tvCursorShape::SizeAll:
        cursor = QCursor(Qt::SizeAllCursor);
        break;
    case tvCursorShape::SizeVertical:
        cursor = QCursor(Qt::SizeVerCursor);
        break;
    case tvCursorShape::Arrow:
        cursor = QCursor(Qt::ArrowCursor);
        break;
    case tvCursorShape::Bitmap: {
        QImage bitmap = tvLoadBitmap(choice.bitmapId);
        // Leaves before the window or m_cursor is touched, so the former cursor stays.
        if (bitmap.isNull()) return false;
        m_cursor = QCursor(QPixmap::fromImage(tvCursorImage(bitmap)), 0, 0);
        cursor = *m_cursor;
        break;
    }
    }
    // Without a window a bitmap cursor is still made and kept, and the result is true.
    if (window) window->setCursor(cursor);
    return true;
}

bool tvSetModeCursor(QWidget* window, int mode) {
    static tvModeCursorHolder holder; // UI thread only
    return holder.Set(window, mode);
}
