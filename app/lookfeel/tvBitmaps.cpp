/*
 * Id 12 becomes ":/tavrin/bitmaps/bmp12.xpm", which QImage then reads from the compiled-in
 * resources.
 */
#include "tvBitmaps.h"

QString tvBitmapPath(int id) {
    return QStringLiteral(":/tavrin/bitmaps/bmp%1.xpm").arg(id);
}

QImage tvLoadBitmap(int id) {
    return QImage(tvBitmapPath(id));
}
