/*
 * Builds a tool bar from registered button ids and dresses its actions with icons cut from three
 * bitmap strips. The resource table and the bitmap source are shared by all bars, and a resource
 * must be registered before CreateBar looks it up. CreateBar stores the button list that SetImages
 * later walks, so it has to run first.
 */
#include "tvToolBar.h"

#include "tvBarGeometry.h"
#include "tvControlColors.h"
#include "tvStrings.h"
#include "uiCommandActions.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPalette>
#include <QPixmap>

#include <map>

namespace {
std::map<int, tvToolBarResource>& Resources() {
    static std::map<int, tvToolBarResource> resources;
    return resources;
}

std::function<QImage(int)>& BitmapSource() {
    static std::function<QImage(int)> source;
    return source;
}

tvColorRef ButtonFace() {
    return tvFromQColor(QApplication::palette().color(QPalette::Button));
}
} // namespace

void tvRegisterToolBarResources(const std::vector<tvToolBarResource>& resources) {
    for (const tvToolBarResource& r : resources)
        Resources()[r.id] = r;
}

// The pointer stays valid while more ids are registered, as map nodes do not move; registering the
// same id again changes the entry it points to.
const tvToolBarResource* tvFindToolBarResource(int id) {
    auto it = Resources().find(id);
    return it == Resources().end() ? nullptr : &it->second;
}

void tvSetToolBarBitmapSource(std::function<QImage(int)> source) {
    BitmapSource() = std::move(source);
}

QImage tvLoadToolBarBitmap(int id) {
    if (BitmapSource()) return BitmapSource()(id);
    return QImage(QStringLiteral(":/tavrin/bitmaps/bmp%1.png").arg(id));
}

tvToolBar::tvToolBar(uiCommandActions* actions) : m_actions(actions) {
    connect(this, &QToolBar::topLevelChanged, this, [this](bool floating) { OnTopLevelChanged(floating); });
}

bool tvToolBar::CreateBar(QMainWindow* parent, int resourceId, int barId, int captionId) {
    const tvToolBarResource* resource = tvFindToolBarResource(resourceId);
    const std::string caption = tvLoadString(captionId);
    // Checked before any member is set, so a failed call leaves the bar as it was.
    if (!parent || !resource || caption.empty()) return false;
    m_barId = barId;
    m_buttons = resource->buttons;
    setObjectName(QString::number(barId));
    setWindowTitle(QString::fromStdString(caption));
    setMovable(true);
    setFloatable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    setIconSize(QSize(kToolBarImageWidth, kToolBarImageHeight));
    for (int id : m_buttons) {
        if (id == 0)
            addSeparator();
        else
            addAction(m_actions->Action(id, QString::number(id)));
    }
    parent->addToolBar(Qt::TopToolBarArea, this);
    return true;
}

bool tvToolBar::LoadImageList(int bitmapId, std::vector<QPixmap>* list) {
    QImage image = tvLoadToolBarBitmap(bitmapId);
    if (image.isNull()) return false;
    // Blue first in memory, as the bitmaps of the bars are laid out.
    image = image.convertToFormat(QImage::Format_BGR888);
    // Row by row, because QImage pads each scan line to a multiple of four bytes and the pixels
    // need not be contiguous.
    for (int y = 0; y < image.height(); ++y)
        tvRecolorBitmap(image.scanLine(y), static_cast<size_t>(image.width()), ButtonFace());
    list->clear();
    // Whole images only: a strip 700 pixels wide gives 700 / 24 = 29, cut to 28.
    const int count = std::min(image.width() / kToolBarImageWidth, kToolBarImageCapacity);
    for (int i = 0; i < count; ++i)
        list->push_back(QPixmap::fromImage(
            image.copy(i * kToolBarImageWidth, 0, kToolBarImageWidth, kToolBarImageHeight)));
    return true;
}

bool tvToolBar::SetImages(int normalId, int hotId, int disabledId) {
    std::vector<QPixmap> lists[3];
    if (!LoadImageList(normalId, &lists[0]) || !LoadImageList(hotId, &lists[1]) ||
        !LoadImageList(disabledId, &lists[2]))
        return false;
    // All three strips are loaded into locals first, so one missing bitmap cannot leave a mix of
    // old and new images.
    for (int i = 0; i < 3; ++i)
        m_images[i] = std::move(lists[i]);
    // Separators take no image: for buttons 10, 0, 11 the strip's image 0 goes to 10 and image 1
    // to 11. The count advances even when no action is found, which keeps the later buttons
    // aligned.
    size_t image = 0;
    for (int id : m_buttons) {
        if (id == 0) continue;
        QIcon icon;
        if (image < m_images[0].size()) icon.addPixmap(m_images[0][image], QIcon::Normal);
        if (image < m_images[1].size()) icon.addPixmap(m_images[1][image], QIcon::Active);
        if (image < m_images[2].size()) icon.addPixmap(m_images[2][image], QIcon::Disabled);
        if (QAction* action = m_actions->Find(id)) action->setIcon(icon);
        ++image;
    }
    return true;
}

void tvToolBar::OnTopLevelChanged(bool floating) {
    if (m_toolMark > 0 && floating) {
        // Changing a window flag hides the widget in Qt, so it has to be shown again. The mark is
        // read only when the bar starts to float.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        show();
    }
}
