/*
 * Computes the centred rectangle in which a picture fits a control whole.
 */
#include "tvImageFit.h"

#include <algorithm>

bool tvFitImage(int clientWidth, int clientHeight, int imageWidth, int imageHeight, tvImageFit* fit) {
    if (clientWidth <= 0 || clientHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return false;
    // The smaller ratio wins. A 400 by 400 picture in a 200 by 100 area gets 0.25, so it is 100 by
    // 100 at left 50, top 0.
    double scale = std::min(static_cast<double>(clientHeight) / imageHeight,
                            static_cast<double>(clientWidth) / imageWidth);
    int width = static_cast<int>(imageWidth * scale);
    int height = static_cast<int>(imageHeight * scale);
    // A very thin picture can shrink to nothing: 1000 by 1 in 100 by 100 gives height 0. The fit
    // is then left untouched.
    if (width <= 0 || height <= 0) return false;
    fit->left = (clientWidth - width) / 2;
    fit->top = (clientHeight - height) / 2;
    fit->right = fit->left + width;
    fit->bottom = fit->top + height;
    return true;
}
