#pragma once

#include <memory>
#include <string>
#include <string_view>

class FTFont;

// The bitmap fonts that GL text is drawn in: the proportional Helvetica sizes stand on DejaVu Sans
// and the fixed 8 by 13 and 9 by 15 fonts on DejaVu Sans Mono, at those pixel sizes.
enum class glFontId { Helvetica10, Helvetica12, Helvetica18, Fixed8x13, Fixed9x15 };

// Text drawn with glBitmap at the current raster position, which moves past it, as GLUT's bitmap
// fonts do; it takes the raster colour and draws nothing while the raster position is invalid. Works
// in any GL context (window or off screen) without display lists or textures of its own.
class glBitmapFont {
public:
    // The process's font of that kind, opened on first use; null, with the reason in `error` when
    // given, when its font file cannot be found or read.
    static glBitmapFont* Get(glFontId id, std::string* error = nullptr);
    // A font file at a pixel size; null with the reason when it cannot be opened.
    static std::unique_ptr<glBitmapFont> Open(const std::string& path, int pixelSize,
                                              std::string* error = nullptr);
    ~glBitmapFont();
    glBitmapFont(const glBitmapFont&) = delete;
    glBitmapFont& operator=(const glBitmapFont&) = delete;

    // UTF-8 text, character by character, each moving the raster position by its width.
    void Draw(std::string_view text) const;
    // Pixels the raster position moves for one character or for the text (the sum of its characters').
    int CharWidth(char32_t c) const;
    int Width(std::string_view text) const;
    int PixelSize() const { return m_pixelSize; }
    const std::string& Path() const { return m_path; }

private:
    glBitmapFont(std::unique_ptr<FTFont> font, std::string path, int pixelSize);

    std::unique_ptr<FTFont> m_font;
    std::string m_path;
    int m_pixelSize;
    int m_asciiWidths[128];
};

// Draws text in the process's font of that kind; false when the font is missing (the reason in `error`).
bool glDrawBitmapText(glFontId id, std::string_view text, std::string* error = nullptr);
