#pragma once
// Mouse cursors of the navigation modes; some are made from our bitmaps with white as the transparent
// colour and the hot spot at the top left.

#include <QCursor>
#include <QImage>

#include <optional>

class QWidget;

enum class tvCursorShape { Cross, SizeAll, SizeVertical, Arrow, Bitmap };

struct tvModeCursorChoice {
    tvCursorShape shape;
    int bitmapId; // for tvCursorShape::Bitmap, else 0
};

tvModeCursorChoice tvModeCursorFor(int mode);

// The bitmap with every white pixel transparent and every other one opaque and unchanged.
QImage tvCursorImage(const QImage& bitmap);

// Keeps the cursor it made last.
class tvModeCursorHolder {
public:
    // Sets the mode's cursor on the window at once. A bitmap that cannot be loaded changes nothing and
    // gives false.
    bool Set(QWidget* window, int mode);
    // The cursor made last from a bitmap, if any.
    const std::optional<QCursor>& Current() const { return m_cursor; }

private:
    std::optional<QCursor> m_cursor;
};

// Through the program's one holder.
bool tvSetModeCursor(QWidget* window, int mode);
