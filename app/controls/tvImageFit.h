#pragma once
// Where a bitmap is drawn in a control: scaled to fit whole, keeping its proportions, and centred.

struct tvImageFit {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// False (no copy is made) for an empty client area or an empty bitmap.
bool tvFitImage(int clientWidth, int clientHeight, int imageWidth, int imageHeight, tvImageFit* fit);
