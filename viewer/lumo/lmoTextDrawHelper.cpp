/*
 * Draws framed, fixed-width text at a 3D position with GL bitmaps. The character drawings are
 * turned into a bitmap table at compile time, and the constructor compiles that table into display
 * lists, one per character, so a GL context must be current by then. DrawString optionally lays
 * down a solid box, then starts again at the same position and calls the lists by character code.
 * Both passes must advance by the same 10 pixels per character, or frame and box drift apart.
 */
#include "lmoTextDrawHelper.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

namespace {

// Bitmap height in pixels; as glyphs are one byte wide, it is also their size in bytes.
constexpr int kRows = 17;
constexpr int kFirst = 32;
// Index 95, the place of character 127. Its bitmap is filled completely and serves as the brush
// for backgrounds and frame ends.
constexpr int kSolid = 127 - kFirst;

// 5x7 drawings, top row first, of characters 32 to 126.
constexpr const char* kArt[95][7] = {
    {"     ", "     ", "     ", "     ", "     ", "     ", "     "}, // space
    {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}, // !
    {" # # ", " # # ", " # # ", "     ", "     ", "     ", "     "}, // "
    {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}, // #
    {"  #  ", " ####", "# #  ", " ### ", "  # #", "#### ", "  #  "}, // $
    {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}, // %
    {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}, // &
    {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}, // '
    {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}, // (
    {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}, // )
    {"     ", "  #  ", "# # #", " ### ", "# # #", "  #  ", "     "}, // *
    {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}, // +
    {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}, // ,
    {"     ", "     ", "     ", "#####", "     ", "     ", "     "}, // -
    {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}, // .
    {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}, // /
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}, // 0
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}, // 1
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}, // 2
    {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}, // 3
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}, // 4
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}, // 5
    {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}, // 6
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}, // 7
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}, // 8
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}, // 9
    {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}, // :
    {"     ", " ##  ", " ##  ", "     ", " ##  ", "  #  ", " #   "}, // ;
    {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}, // <
    {"     ", "     ", "#####", "     ", "#####", "     ", "     "}, // =
    {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}, // >
    {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}, // ?
    {" ### ", "#   #", "    #", " ## #", "# # #", "# # #", " ### "}, // @
    {" ### ", "#   #", "#   #", "#   #", "#####", "#   #", "#   #"}, // A
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}, // B
    {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}, // C
    {"###  ", "#  # ", "#   #", "#   #", "#   #", "#  # ", "###  "}, // D
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}, // E
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}, // F
    {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}, // G
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}, // H
    {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}, // I
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}, // J
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}, // K
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}, // L
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}, // M
    {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}, // N
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}, // O
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}, // P
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}, // Q
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}, // R
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}, // S
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}, // T
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}, // U
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}, // V
    {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}, // W
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}, // X
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}, // Y
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}, // Z
    {" ### ", " #   ", " #   ", " #   ", " #   ", " #   ", " ### "}, // [
    {"     ", "#    ", " #   ", "  #  ", "   # ", "    #", "     "}, // backslash
    {" ### ", "   # ", "   # ", "   # ", "   # ", "   # ", " ### "}, // ]
    {"  #  ", " # # ", "#   #", "     ", "     ", "     ", "     "}, // ^
    {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}, // _
    {" #   ", "  #  ", "   # ", "     ", "     ", "     ", "     "}, // `
    {"     ", "     ", " ### ", "    #", " ####", "#   #", " ####"}, // a
    {"#    ", "#    ", "# ## ", "##  #", "#   #", "#   #", "#### "}, // b
    {"     ", "     ", " ### ", "#    ", "#    ", "#   #", " ### "}, // c
    {"    #", "    #", " ## #", "#  ##", "#   #", "#   #", " ####"}, // d
    {"     ", "     ", " ### ", "#   #", "#####", "#    ", " ### "}, // e
    {"  ## ", " #  #", " #   ", "###  ", " #   ", " #   ", " #   "}, // f
    {"     ", " ####", "#   #", "#   #", " ####", "    #", " ### "}, // g
    {"#    ", "#    ", "# ## ", "##  #", "#   #", "#   #", "#   #"}, // h
    {"  #  ", "     ", " ##  ", "  #  ", "  #  ", "  #  ", " ### "}, // i
    {"   # ", "     ", "  ## ", "   # ", "   # ", "#  # ", " ##  "}, // j
    {"#    ", "#    ", "#  # ", "# #  ", "##   ", "# #  ", "#  # "}, // k
    {" ##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}, // l
    {"     ", "     ", "## # ", "# # #", "# # #", "#   #", "#   #"}, // m
    {"     ", "     ", "# ## ", "##  #", "#   #", "#   #", "#   #"}, // n
    {"     ", "     ", " ### ", "#   #", "#   #", "#   #", " ### "}, // o
    {"     ", "#### ", "#   #", "#   #", "#### ", "#    ", "#    "}, // p
    {"     ", " ####", "#   #", "#   #", " ####", "    #", "    #"}, // q
    {"     ", "     ", "# ## ", "##  #", "#    ", "#    ", "#    "}, // r
    {"     ", "     ", " ####", "#    ", " ### ", "    #", "#### "}, // s
    {" #   ", " #   ", "###  ", " #   ", " #   ", " #  #", "  ## "}, // t
    {"     ", "     ", "#   #", "#   #", "#   #", "#  ##", " ## #"}, // u
    {"     ", "     ", "#   #", "#   #", "#   #", " # # ", "  #  "}, // v
    {"     ", "     ", "#   #", "#   #", "# # #", "# # #", " # # "}, // w
    {"     ", "     ", "#   #", " # # ", "  #  ", " # # ", "#   #"}, // x
    {"     ", "#   #", "#   #", "#   #", " ####", "    #", " ### "}, // y
    {"     ", "     ", "#####", "   # ", "  #  ", " #   ", "#####"}, // z
    {"   # ", "  #  ", "  #  ", " #   ", "  #  ", "  #  ", "   # "}, // {
    {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}, // |
    {" #   ", "  #  ", "  #  ", "   # ", "  #  ", "  #  ", " #   "}, // }
    {"     ", "     ", " #   ", "# # #", "   # ", "     ", "     "}, // ~
};

// Packs five art columns into bits 6 to 2, leaving bit 7 and the two lowest bits blank as spacing.
// "#   #" gives 0x40 | 0x04 = 0x44, and a full row gives 0x7C.
constexpr unsigned char RowBits(const char* row) {
    unsigned char bits = 0;
    for (int c = 0; c < 5; ++c)
        if (row[c] == '#') bits = static_cast<unsigned char>(bits | (0x40u >> c));
    return bits;
}

// Between the solid frame rows 0 and 16, with one blank row inside each: the drawing's rows
// are doubled except the middle one, giving rows 14 down to 2.
constexpr std::array<std::array<unsigned char, kRows>, 96> MakeFont() {
    std::array<std::array<unsigned char, kRows>, 96> font{};
    // Adds up to 13 rows, exactly the room between the blank rows 15 and 1. Changing a count means
    // changing kRows or the start row as well.
    constexpr int repeat[7] = {2, 2, 2, 1, 2, 2, 2};
    for (int g = 0; g < 96; ++g) {
        auto& glyph = font[static_cast<size_t>(g)];
        // These rows span the full byte, so neighbouring characters join into unbroken lines below
        // and above the text.
        glyph[0] = 0xFF;
        glyph[kRows - 1] = 0xFF;
        // The art stops at index 94, so this glyph must be dealt with before the lookup below.
        if (g == kSolid) {
            for (auto& row : glyph)
                row = 0xFF;
            continue;
        }
        // glBitmap takes its bottom row first while the art starts at the top, hence the count
        // downwards. Art row 0 fills rows 14 and 13, the middle one fills row 8, and the last
        // fills rows 3 and 2.
        int cell = 14;
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < repeat[r]; ++k)
                glyph[static_cast<size_t>(cell--)] = RowBits(kArt[g][r]);
    }
    return font;
}

} // namespace

// Evaluated by the compiler, so the table is ready before any dynamic initialisation and a helper
// with static lifetime can use it.
constinit const std::array<std::array<unsigned char, 17>, 96> lmoTextDrawHelper::theFont = MakeFont();
// List base shared by all helpers: DrawString reads this one, not m_lists, and each constructor
// replaces it.
unsigned int lmoTextDrawHelper::theFontOffset = 0;

lmoTextDrawHelper::lmoTextDrawHelper() {
    MakeRasterFont();
}

lmoTextDrawHelper::~lmoTextDrawHelper() {
    // Frees the whole block of 128, matching the glGenLists call. The context that owns the lists,
    // or one sharing them, must be current.
    if (m_lists) glDeleteLists(m_lists, 128);
}

void lmoTextDrawHelper::MakeRasterFont() {
    // Glyph rows are packed one byte apart. At GL's default alignment of 4 they would be read from
    // bytes 0, 4 and so on up to 64, far beyond the 17 bytes of a glyph.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reserves a list for each code from 0 to 127, so a character's code is its offset from the
    // base. Codes below 32 waste a few numbers but save a subtraction when drawing.
    m_lists = glGenLists(128);
    theFontOffset = m_lists;
    // GL returns 0 when it cannot supply the block; nothing is compiled then and the destructor
    // has nothing to delete.
    if (!m_lists) return;
    const GLubyte* space = theFont[0].data();
    for (int c = kFirst; c < 128; ++c) {
        glNewList(m_lists + static_cast<GLuint>(c), GL_COMPILE);
        // A one-pixel column of the space glyph contains just the bottom and top frame pixels. One
        // on either side of the 8-pixel glyph widens the cell to 10 while the frame lines run on.
        glBitmap(1, kRows, 0.0f, 0.0f, 1.0f, 0.0f, space);
        glBitmap(8, kRows, 0.0f, 0.0f, 8.0f, 0.0f, theFont[static_cast<size_t>(c - kFirst)].data());
        glBitmap(1, kRows, 0.0f, 0.0f, 1.0f, 0.0f, space);
        glEndList();
    }
}

// Colours are three floats each, and a null background leaves out the box. The position goes
// through the current matrices; if it is clipped, GL marks the raster position invalid and draws
// none of the text.
EnumLumoError lmoTextDrawHelper::DrawString(const char* text, float x, float y, float z,
                                            const float* foreground, const float* background) {
    if (!text || !foreground) return LUMO_NULL_ARGUMENT;
    // Only lists 32..127 are the font's: any other byte would call some unrelated list.
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Works byte by byte, so a two-byte UTF-8 character shows as two question marks. Code 127
        // passes and draws a solid block.
        if (byte < kFirst || byte > 127) c = '?';
    }
    const auto count = static_cast<GLsizei>(shown.size());
    const GLubyte* solid = theFont[kSolid].data();
    // The glyph rows are single bytes; whatever unpack state the caller left must not widen them.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // These settings matter for the bitmaps drawn directly below. Those in the display lists were
    // unpacked when the lists were compiled.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    if (background) {
        // The colour must come before glRasterPos, which latches it for the bitmaps that follow.
        // The same holds for the foreground below.
        glColor3fv(background);
        glRasterPos3f(x, y, z);
        glBitmap(1, kRows, 0.0f, 0.0f, 1.0f, 0.0f, solid);
        for (GLsizei i = 0; i < count; ++i) {
            // The solid glyph is 8 pixels wide at most, so the 10-pixel cell is filled in two
            // halves. With the first column, three characters make a box 31 pixels wide.
            glBitmap(5, kRows, 0.0f, 0.0f, 5.0f, 0.0f, solid);
            glBitmap(5, kRows, 0.0f, 0.0f, 5.0f, 0.0f, solid);
        }
    }
    glColor3fv(foreground);
    // Returns to the starting point, since the background pass has moved the raster position to
    // the end of the box.
    glRasterPos3f(x, y, z);
    // The opening column does not advance: the first character's own space column lies under
    // it, so the frame spans exactly the background box.
    glBitmap(1, kRows, 0.0f, 0.0f, 0.0f, 0.0f, solid);
    // Saves the caller's list base, which glListBase overwrites.
    glPushAttrib(GL_LIST_BIT);
    glListBase(theFontOffset);
    // Each byte is added to the base to give a list number: 'A' calls base + 65. The count is
    // passed along, so no terminator is needed.
    glCallLists(count, GL_UNSIGNED_BYTE, shown.data());
    glPopAttrib();
    // Closes the frame one column past the last cell: three characters end at column 29, and this
    // is column 30. For empty text it falls on the opening column, leaving a single vertical line.
    glBitmap(1, kRows, 0.0f, 0.0f, 1.0f, 0.0f, solid);
    glPopClientAttrib();
    return LUMO_OK;
}
