/*
 * Holds the main window's fixed tables and paints the tool-bar pictures from them. One call to
 * tvRegisterMainResources hands the texts, menus, bars and painter to their registries. When a
 * bitmap id is then asked for, the painter finds the bar and state it belongs to, takes that bar's
 * buttons and draws one lettered tile per button. The tables are joined by bare numbers, so an id
 * changed in one must be changed in the others.
 */
#include "tvMainResources.h"

#include "tvMenu.h"
#include "tvToolBar.h"
#include "uiStringTable.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace {
// The first number joins a bar to its buttons in kBarButtons, the third to its title in kStrings.
// The image ids are told apart by position and not by value: Clip lists 315, 317, 316, so 316 is
// its disabled strip. A bar's index also picks its tile colour, so a new bar needs a colour in
// tvPaintToolBarBitmap too.
const std::vector<tvToolBarSpec> kBars = {
    {290, 59392, 61677, {273, 274, 275}}, // Standard
    {364, 59424, 33008, {360, 361, 362}}, // Report
    {292, 59425, 61678, {277, 278, 279}}, // Analyze
    {298, 59426, 61679, {281, 282, 283}}, // View
    {300, 59427, 61680, {285, 286, 287}}, // Standard Views
    {302, 59428, 61681, {306, 308, 310}}, // Probe
    {304, 59429, 61682, {307, 309, 311}}, // Locate
    {313, 59430, 61683, {315, 317, 316}}, // Clip
    {323, 59431, 61688, {326, 325, 327}}, // QA Testing
};

// The order of the commands is the order of the pictures in the painted strip: in bar 298 the
// third command, 32773, gets the third tile.
const std::vector<tvToolBarResource> kBarButtons = {
    {290, {57609, 57607}},
    {364, {33010, 33011}},
    {292, {32790, 32883, 32803}},
    {298, {32780, 32777, 32773, 32774, 32775, 32776, 32784}},
    {300, {32845, 32846, 32847, 32848, 32849, 32850, 32844}},
    {302, {32976, 32925}},
    {304, {32956}},
    {313, {32993, 32995, 32997, 32994, 32998}},
    {323, {33007}},
};

struct Tip {
    int id;
    const char* text;
};
// The first letter of a tip is also the letter painted on its button, so rewording a tip can
// change the picture. Each button in kBarButtons needs an entry here, or its tile has no letter.
const Tip kTips[] = {
    {57609, "Print Preview"},
    {57607, "Print"},
    {33010, "Add to Report"},
    {33011, "Report Manager"},
    {32790, "Thickness Checker"},
    {32883, "2D Thickness at Section"},
    {32803, "3D Thickness at Section"},
    {32780, "Reset"},
    {32777, "Select"},
    {32773, "Rotate"},
    {32774, "Pan"},
    {32775, "Zoom Dynamic"},
    {32776, "Zoom Window"},
    {32784, "Zoom to Fit"},
    {32845, "Front"},
    {32846, "Back"},
    {32847, "Left"},
    {32848, "Right"},
    {32849, "Top"},
    {32850, "Bottom"},
    {32844, "Isometric"},
    {32976, "Point Click"},
    {32925, "Mouse Hover"},
    {32956, "Locate Critical Regions"},
    {32993, "Clip"},
    {32995, "Flip"},
    {32997, "Show Cap"},
    {32994, "Hide Plane"},
    {32998, "Clip At Selection"},
    {33007, "Thickness At Coordinates"},
};

// Blank indicator texts: their widths are the panes' widths.
const uiStringEntry kStrings[] = {
    {tvStrProgramName, "Tavrin"},
    {tvStrSplashFont, "Arial"},
    {61677, "Standard"},
    {33008, "Report"},
    {61678, "Analyze"},
    {61679, "View"},
    {61680, "Standard Views"},
    {61681, "Probe"},
    {61682, "Locate"},
    {61683, "Clip"},
    {61688, "QA Testing"},
    {104, "                              "},
    {105, "                "},
    {61657, "                  "},
    {61658, "                "},
    {61659, "                     "},
    {61660, "                "},
    {61663, "                "},
    {61664, "                "},
};

// The leading 0 stands for the message pane and has no text in kStrings; each later id has a blank
// one there, which gives the pane its width.
const std::vector<int> kIndicators = {0, 104, 105, 61657, 61658, 61659, 61660, 61663, 61664};

// The keys named in these captions are a separate list from tvMainAccelerators, and the ids can
// differ: Ctrl+T stands beside 32787 here but maps to 32790 there. A change of key has to be made
// in both places.
std::vector<tvMenuResource> Menus() {
    using I = tvMenuItem;
    return {
        {128,
         {I::Popup("&File", {I::Command(57601, "&Open...\tCtrl+O"), I::Command(32948, "&Import Results..."),
                             I::Separator(), I::Command(57616, "Recent File", true), I::Separator(),
                             I::Command(57665, "E&xit")}),
          I::Popup("&Tools", {I::Command(32944, "&Gap Analysis...")})}},
        {8002,
         {I::Popup("&File",
                   {I::Command(33010, "&Add to Report...\tCtrl+A"), I::Command(33011, "Report &Manager..."),
                    I::Separator(), I::Command(32946, "&Export Results..."), I::Separator(),
                    I::Command(57609, "Pr&int Preview...\tCtrl+I"), I::Command(57607, "&Print...\tCtrl+P"),
                    I::Separator(), I::Command(57665, "E&xit")}),
          I::Popup("&Analyze", {I::Command(32787, "&Thickness Checker...\tCtrl+T"),
                                I::Command(32882, "&2D Thickness at Section\tCtrl+M"),
                                I::Command(32805, "&3D Thickness at Section\tCtrl+N")}),
          I::Popup("&View",
                   {I::Command(32780, "Reset\tCtrl+R"), I::Separator(), I::Command(32777, "Select"),
                    I::Command(32773, "Rotate"), I::Command(32774, "Pan"), I::Command(32775, "Zoom Dynamic"),
                    I::Command(32776, "Zoom Window"), I::Command(32784, "Zoom to Fit"), I::Separator(),
                    I::Command(32858, "Front"), I::Command(32857, "Back"), I::Command(32859, "Left"),
                    I::Command(32862, "Right"), I::Command(32864, "Top"), I::Command(32863, "Bottom"),
                    I::Separator(), I::Command(32844, "Isometric"), I::Separator(),
                    I::Popup("Toolbars", {I::Command(32981, "Standard"), I::Command(33009, "Report"),
                                          I::Command(32989, "Analyze"), I::Command(32982, "View"),
                                          I::Command(32987, "Standard Views"), I::Command(32990, "Clip"),
                                          I::Separator(), I::Command(32992, "Show All")})}),
          I::Popup(
              "&Tools",
              {I::Popup("&Probe", {I::Command(32976, "&Point Click"), I::Command(32925, "&Mouse Hover")}),
               I::Separator(), I::Command(32956, "&Locate Critical Regions"), I::Separator(),
               I::Command(32993, "Clip"), I::Command(32995, "Flip"), I::Command(32997, "Show Cap"),
               I::Command(32994, "Hide Plane"), I::Command(32998, "Clip At Selection"), I::Separator(),
               I::Command(32829, "&Options...")}),
          I::Popup("&Help", {I::Command(32796, "&Help Topics"), I::Command(32953, "&Tutorials"),
                             I::Separator(), I::Command(57664, "&About Tavrin ...")})}},
        // A right click on the bars' dock area.
        {312,
         {I::Popup("Toolbars",
                   {I::Command(32981, "Standard"), I::Command(33009, "Report"), I::Command(32989, "Analyze"),
                    I::Command(32982, "View"), I::Command(32987, "Standard Views"), I::Command(32990, "Clip"),
                    I::Separator(), I::Command(32992, "Show All")})}},
    };
}

// Our own glyph per button: a rounded tile in the bar's colour with the tip's initial.
void PaintGlyph(QPainter& p, int x, const char* tip, int variant, QColor tile) {
    // The variant is the index into a bar's images: 0 keeps the bar's colour, 1 (hot) brightens it
    // by 30 percent, and 2 (disabled) drops it for the same grey on every bar.
    if (variant == 1) tile = tile.lighter(130);
    if (variant == 2) tile = QColor(150, 150, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(x + 3, 5, 18, 20), 3, 3);
    p.setPen(variant == 2 ? QColor(210, 210, 210) : QColor(Qt::white));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // The same rectangle as the tile's, so the letter sits in its middle. An empty tip is still
    // readable here: its first character is the terminating zero.
    p.drawText(QRect(x + 3, 5, 18, 20), Qt::AlignCenter, QString(QChar(tip[0])));
}
} // namespace

const std::vector<tvToolBarSpec>& tvMainToolBars() {
    return kBars;
}

const std::vector<int>& tvStatusIndicators() {
    return kIndicators;
}

const char* tvButtonTip(int commandId) {
    for (const Tip& t : kTips)
        if (t.id == commandId) return t.text;
    // An empty string and not null, because the painter reads the first character without a check.
    return "";
}

QImage tvPaintToolBarBitmap(int bitmapId) {
    // Indexed by the bar's place in kBars, so it needs at least as many colours as there are bars.
    static const QColor kTiles[] = {QColor(40, 90, 160), QColor(150, 60, 40),  QColor(30, 130, 70),
                                    QColor(90, 70, 150), QColor(30, 120, 140), QColor(170, 110, 20),
                                    QColor(160, 40, 90), QColor(70, 100, 40),  QColor(100, 100, 100)};
    for (size_t b = 0; b < kBars.size(); ++b)
        for (int variant = 0; variant < 3; ++variant) {
            // The id alone settles both the bar and the state. For 282 the search stops at b = 3
            // (resource 298) and variant 1, which gives seven brightened tiles in the colour (90,
            // 70, 150).
            if (kBars[b].images[variant] != bitmapId) continue;
            const tvToolBarResource* buttons = tvFindToolBarResource(kBars[b].resource);
            // A bar whose buttons are not found gives a null image, the same result as an unknown
            // bitmap id.
            if (!buttons) return {};
            QImage strip(kToolBarImageWidth * static_cast<int>(buttons->buttons.size()), kToolBarImageHeight,
                         QImage::Format_RGB888);
            // A QImage made from a size starts with undefined pixels, so the background must be
            // filled before the tiles are drawn on it.
            strip.fill(QColor(192, 192, 192));
            QPainter p(&strip);
            p.setRenderHint(QPainter::Antialiasing);
            for (size_t i = 0; i < buttons->buttons.size(); ++i)
                PaintGlyph(p, static_cast<int>(i) * kToolBarImageWidth, tvButtonTip(buttons->buttons[i]),
                           variant, kTiles[b]);
            return strip;
        }
    return {};
}

void tvRegisterMainResources() {
    // The static's initialiser does the work on the first call, and later calls find it done.
    // Menus() is therefore built just once, as a temporary.
    static const bool once = [] {
        uiRegisterStrings(kStrings);
        tvRegisterMenuResources(Menus());
        tvRegisterToolBarResources(kBarButtons);
        tvSetToolBarBitmapSource(tvPaintToolBarBitmap);
        return true;
    }();
    (void)once;
}

// Several keys may share a command: Ctrl+X and Shift+Del both give 57635. The order of the entries
// carries no meaning as long as no key is listed twice.
const std::vector<tvAccelerator>& tvMainAccelerators() {
    // F1 is the application's Help Topics, taken before the accelerators.
    static const std::vector<tvAccelerator> kTable = {
        {"Ctrl+O", 57601},        {"Ctrl+D", 32829}, {"Ctrl+H", 1019},     {"Ctrl+I", 57609},
        {"Ctrl+M", 32883},        {"Ctrl+N", 32803}, {"Ctrl+P", 57607},    {"Ctrl+R", 32780},
        {"Ctrl+T", 32790},        {"F1", 32796},     {"Shift+F1", 57669},  {"F6", 57680},
        {"Shift+F6", 57681},      {"Ctrl+C", 57634}, {"Ctrl+Ins", 57634},  {"Ctrl+X", 57635},
        {"Shift+Del", 57635},     {"Ctrl+V", 57637}, {"Shift+Ins", 57637}, {"Ctrl+Z", 57643},
        {"Alt+Backspace", 57643},
    };
    return kTable;
}

// These ids must match the ones tvMainAccelerators gives to the editing keys. Testing the command
// and not the key covers both bindings at once, such as Ctrl+V and Shift+Ins for 57637.
bool tvIsEditCommand(int commandId) {
    return commandId == 57634 || commandId == 57635 || commandId == 57637 || commandId == 57643;
}
