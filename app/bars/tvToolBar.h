#pragma once
// The frames' tool bars: buttons from a tool-bar resource (command ids, 0 for a separator), three image
// strips (normal, hot, disabled) whose RGB(192, 192, 192) takes the button face, and a mark that keeps a
// floating bar from being closed.

#include <QIcon>
#include <QImage>
#include <QToolBar>

#include <functional>
#include <vector>

class QMainWindow;
class uiCommandActions;

struct tvToolBarResource {
    int id;
    std::vector<int> buttons; // command ids in order; 0 is a separator
};

// Registers the buttons of tool-bar resources; a later entry of the same id replaces the earlier one.
void tvRegisterToolBarResources(const std::vector<tvToolBarResource>& resources);
const tvToolBarResource* tvFindToolBarResource(int id);

// Where the bars' bitmaps come from (the program paints its own); a null image when the id has none.
void tvSetToolBarBitmapSource(std::function<QImage(int id)> source);
QImage tvLoadToolBarBitmap(int id);

// Image size in the strips, and the most images one list holds.
constexpr int kToolBarImageWidth = 24;
constexpr int kToolBarImageHeight = 30;
constexpr int kToolBarImageCapacity = 28;

class tvToolBar : public QToolBar {
public:
    // actions makes the buttons' actions by command id (texts come from the menus or the tips).
    explicit tvToolBar(uiCommandActions* actions);

    // Docked at the top of parent, movable, buttons from resourceId, caption from string captionId.
    // False when the resource is unknown or its caption has no text.
    bool CreateBar(QMainWindow* parent, int resourceId, int barId, int captionId);
    // False when a bitmap is missing; the bar then keeps the images it had.
    bool SetImages(int normalId, int hotId, int disabledId);
    // Images of the strip cut into the list (at most kToolBarImageCapacity), the grey recoloured.
    static bool LoadImageList(int bitmapId, std::vector<QPixmap>* list);

    int BarId() const { return m_barId; }
    // Positive: a floating bar shows no close box.
    void SetToolMark(int mark) { m_toolMark = mark; }
    int ToolMark() const { return m_toolMark; }
    const std::vector<int>& Buttons() const { return m_buttons; }

private:
    void OnTopLevelChanged(bool floating);

    uiCommandActions* m_actions;
    std::vector<QPixmap> m_images[3]; // normal, hot, disabled
    std::vector<int> m_buttons;
    int m_barId = 0;
    int m_toolMark = 0;
};
