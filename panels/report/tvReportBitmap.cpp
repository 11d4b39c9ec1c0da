/*
 * Prepares report pictures: it works out their size, captures a widget or scales an image, and
 * writes a picture as an uncompressed 24-bit BMP. The widget capture grabs the window and passes
 * the image on to the image version, so both share one set of checks. Refused captures show a
 * message, while the file writer only returns false. The BMP is assembled in memory and written in
 * one go.
 */
#include "tvReportBitmap.h"

#include "tvReportStrings.h"
#include "uiMessageSink.h"

#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Low byte first, as BMP requires: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

bool RefuseCapture() {
    tvRegisterReportStrings();
    uiShowMessage(tvStrErrorGeneratingView);
    return false;
}

} // namespace

// Non-positive client sizes are refused before the outputs are touched.
bool tvReportPictureSize(int clientWidth, int clientHeight, int* width, int* height) {
    if (clientWidth <= 0 || clientHeight <= 0) return false;
    *width = kReportPictureWidth;
    *height = tvReportPictureHeight(clientWidth, clientHeight);
    return *height > 0;
}

// The image is stretched to exactly the requested size, so the caller must pass matching
// proportions to avoid distortion. A refusal leaves out unchanged.
bool tvCaptureViewBitmap(const QImage& client, int width, int height, QImage* out) {
    if (client.isNull() || width <= 0 || height <= 0) return RefuseCapture();
    *out = client.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               .convertToFormat(QImage::Format_RGB32);
    return true;
}

bool tvCaptureViewBitmap(QWidget* window, int width, int height, QImage* out) {
    if (!window) return RefuseCapture();
    return tvCaptureViewBitmap(window->grab().toImage(), width, height, out);
}

bool tvWriteBitmapFile(const QImage& picture, const std::string& path) {
    if (path.empty() || picture.isNull()) return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const uint32_t w = static_cast<uint32_t>(rgb.width()), h = static_cast<uint32_t>(rgb.height());
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const uint32_t stride = (w * 3 + 3) / 4 * 4;
    // The pixels begin after the 14-byte file header and the 40-byte info header, at byte 54.
    const uint32_t imageSize = stride * h, offset = 14 + 40;
    std::vector<uint8_t> bytes;
    bytes.reserve(offset + imageSize);
    bytes.push_back('B');
    bytes.push_back('M');
    Put32(bytes, offset + imageSize);
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put32(bytes, offset);
    Put32(bytes, 40);
    Put32(bytes, w);
    Put32(bytes, h); // positive: rows bottom-up
    Put16(bytes, 1);
    Put16(bytes, 24);
    Put32(bytes, 0);
    Put32(bytes, imageSize);
    Put32(bytes, 0);
    Put32(bytes, 0);
    Put32(bytes, 0); // no colour table at 24 bits
    Put32(bytes, 0);
    // Testing before decrementing visits h - 1 down to 0 without the unsigned counter wrapping.
    for (uint32_t y = h; y-- > 0;) {
        const uint8_t* row = rgb.constScanLine(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x) {
            // Format_RGB888 holds red, green, blue, whereas BMP wants blue first.
            bytes.push_back(row[3 * x + 2]);
            bytes.push_back(row[3 * x + 1]);
            bytes.push_back(row[3 * x]);
        }
        bytes.resize(bytes.size() + (stride - w * 3), 0);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // release() stops the smart pointer from closing the file a second time. Closing comes before
    // the test of ok, so a failed flush is reported too.
    return std::fclose(f.release()) == 0 && ok;
}
