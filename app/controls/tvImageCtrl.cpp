/*
 * Keeps a ready-scaled copy of a picture, so that painting only has to draw it at its place.
 */
#include "tvImageCtrl.h"

#include "tvControlColors.h"
#include "tvProgramInfo.h"

#include <QPainter>

tvImageCtrl::tvImageCtrl(QWidget* parent) : QWidget(parent) {}

void tvImageCtrl::SetImage(const QImage& image) {
    if (image.isNull()) return;
    // Dropped before the fit is tried, so a control without area ends up with no picture instead
    // of the previous one.
    m_scaled.reset();
    tvImageFit fit;
    if (tvFitImage(width(), height(), image.width(), image.height(), &fit)) {
        m_target = fit;
        // The proportions are already in the fit; keeping the aspect ratio again could give a size
        // that differs from the target.
        m_scaled = image.scaled(fit.Width(), fit.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void tvImageCtrl::ClearImage() {
    m_scaled.reset();
    update();
}

void tvImageCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_scaled) {
        painter.drawImage(QPoint(m_target.left, m_target.top), *m_scaled);
        return;
    }
    painter.fillRect(rect(), tvToQColor(tvGetDialogBackgroundColor()));
}
