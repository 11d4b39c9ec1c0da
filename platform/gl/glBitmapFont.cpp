/*
 * Draws UTF-8 text as bitmaps through FTGL and measures it. Get looks up a font file, through
 * fontconfig first and then at a fixed path, opens it with Open and keeps the outcome for the
 * process. Draw and Width share the same decoding and the same CharWidth, so a measured text is as
 * wide as the distance the raster position moves. The lock in Get covers the lookup only, not the
 * use of the font.
 */
#include "glBitmapFont.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

struct FontSpec {
    const char* family;
    const char* debianPath; // where fonts-dejavu-core installs it
    int pixelSize;
};

const FontSpec& SpecOf(glFontId id) {
    // The enum value is the index, so the rows must follow the order of glFontId: Fixed8x13 has
    // value 3 and finds the Mono row with 13. A new value needs a row here and one more slot in
    // Get.
    static const FontSpec specs[] = {
        {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10},
        {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12},
        {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18},
        {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 13},
        {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 15},
    };
    return specs[static_cast<int>(id)];
}

// The regular face of the family as fontconfig knows it; empty when it only offers a substitute.
std::string FindWithFontconfig(const char* family) {
    std::string path;
    // A configuration of our own, freed here: the process's default one belongs to whoever else
    // uses fontconfig (Qt), and is never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        FcConfigDestroy(config);
        return path;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // fontconfig expects both substitutions to be done on the pattern before it is matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        // FcFontMatch returns the nearest font even when the family is not installed, so the
        // family name is compared and a substitute is turned down. The strings belong to the
        // match; the path is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(matchedFamily)) == family)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

std::string FindFontFile(const FontSpec& spec, std::string* error) {
    std::string path = FindWithFontconfig(spec.family);
    std::error_code ec;
    // fontconfig may name a file that is no longer there, so the path is tested as well. The
    // error_code form reports trouble as false instead of throwing.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    if (std::filesystem::is_regular_file(spec.debianPath, ec)) return spec.debianPath;
    if (error)
        *error = std::string("font \"") + spec.family + "\" not found: fontconfig has no such family and " +
                 spec.debianPath + " is missing (install fonts-dejavu-core)";
    return {};
}

// Code points of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of bytes that follow. For 0xC3 0xA9 that is 1: the mask
        // 0x1f leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        const int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
        char32_t c = extra == 0 ? b : (b & (0x3f >> extra));
        // A sequence cut off by the end of the text is rejected here, before the loop would read
        // past it.
        bool valid = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        // Moves on by a single byte, so the text after a bad byte is still decoded: 0xC3 followed
        // by "a" gives 0xC3 and then "a". The second condition catches a continuation byte without
        // a lead byte.
        if (!valid || (extra == 0 && b >= 0x80)) {
            out.push_back(b);
            ++i;
        } else {
            out.push_back(c);
            i += static_cast<size_t>(extra) + 1;
        }
    }
    return out;
}

} // namespace

glBitmapFont::glBitmapFont(std::unique_ptr<FTFont> font, std::string path, int pixelSize)
    : m_font(std::move(font)), m_path(std::move(path)), m_pixelSize(pixelSize) {
    // Measures each ASCII character once, alone and rounded to whole pixels, so that later widths
    // are table lookups.
    for (int c = 0; c < 128; ++c) {
        const wchar_t s[2] = {static_cast<wchar_t>(c), 0};
        m_asciiWidths[c] = static_cast<int>(std::lround(m_font->Advance(s)));
    }
}

// Defined here because deleting the font needs the full FTFont type, which the header only
// declares by name.
glBitmapFont::~glBitmapFont() = default;

std::unique_ptr<glBitmapFont> glBitmapFont::Open(const std::string& path, int pixelSize, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "font file " + path + " does not exist";
        return nullptr;
    }
    auto font = std::make_unique<FTBitmapFont>(path.c_str());
    // The font object exists even when the file could not be read, so its error is checked first.
    // Sizes below 1 are refused before the cast, which would turn -1 into a huge number. At 72
    // dots per inch one point is one pixel.
    if (font->Error() != 0 || pixelSize < 1 || !font->FaceSize(static_cast<unsigned>(pixelSize), 72)) {
        if (error)
            *error = "font file " + path + " cannot be read at " + std::to_string(pixelSize) +
                     " px (FreeType error " + std::to_string(font->Error()) + ")";
        return nullptr;
    }
    // A display list belongs to the context it was made in, while one font here may serve several
    // contexts.
    font->UseDisplayList(false);
    // The constructor is private, so make_unique cannot be used.
    return std::unique_ptr<glBitmapFont>(new glBitmapFont(std::move(font), path, pixelSize));
}

// The outcome of the first try is kept, failure included: a missing font is searched for once, and
// later callers get the stored reason again. The slot keeps ownership, so callers must not delete
// the result.
glBitmapFont* glBitmapFont::Get(glFontId id, std::string* error) {
    struct Slot {
        bool tried = false;
        std::unique_ptr<glBitmapFont> font;
        std::string error;
    };
    static std::mutex mutex;
    static Slot slots[5];
    // Held during the search and the opening, so a second thread waits for the result instead of
    // opening the font again.
    std::lock_guard<std::mutex> lock(mutex);
    Slot& slot = slots[static_cast<int>(id)];
    if (!slot.tried) {
        slot.tried = true;
        const FontSpec& spec = SpecOf(id);
        const std::string path = FindFontFile(spec, &slot.error);
        if (!path.empty()) slot.font = Open(path, spec.pixelSize, &slot.error);
    }
    if (!slot.font && error) *error = slot.error;
    return slot.font.get();
}

int glBitmapFont::CharWidth(char32_t c) const {
    if (c < 128) return m_asciiWidths[c];
    const wchar_t s[2] = {static_cast<wchar_t>(c), 0};
    // Characters beyond ASCII are measured on each call, with the same rounding as the table.
    return static_cast<int>(std::lround(m_font->Advance(s)));
}

// Adds rounded widths and does not round the sum: three characters of 6.4 pixels give 18, not 19,
// which is what Draw moves by.
int glBitmapFont::Width(std::string_view text) const {
    int width = 0;
    for (char32_t c : Decode(text))
        width += CharWidth(c);
    return width;
}

void glBitmapFont::Draw(std::string_view text) const {
    for (char32_t c : Decode(text)) {
        const wchar_t s[2] = {static_cast<wchar_t>(c), 0};
        // Rendered one at a time, so each character starts where CharWidth put it and not where
        // FTGL's own spacing within a longer string would.
        m_font->Render(s);
        // FTGL leaves the raster position where it was; GLUT moves it past the character.
        glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(CharWidth(c)), 0.0f, nullptr);
    }
}

bool glDrawBitmapText(glFontId id, std::string_view text, std::string* error) {
    glBitmapFont* font = glBitmapFont::Get(id, error);
    // Without a font nothing is drawn and the raster position stays where it was.
    if (!font) return false;
    font->Draw(text);
    return true;
}
