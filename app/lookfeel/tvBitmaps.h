#pragma once
// Bitmaps of the program by resource id (cursors, sort arrows, strips): our own drawings, compiled in as
// ":/tavrin/bitmaps/bmp<id>.xpm" by the library that uses them.

#include <QImage>
#include <QString>

QString tvBitmapPath(int id);
// A null image when the id has no bitmap.
QImage tvLoadBitmap(int id);
