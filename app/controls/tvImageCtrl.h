#pragma once
// A picture shown scaled to fit whole and centred in the control; the dialog background without one.

#include "tvImageFit.h"

#include <QImage>
#include <QWidget>

#include <optional>

class tvImageCtrl : public QWidget {
public:
    explicit tvImageCtrl(QWidget* parent = nullptr);

    // A null image is ignored. The copy is made for the control's present size.
    void SetImage(const QImage& image);
    void ClearImage();

    bool HasImage() const { return m_scaled.has_value(); }
    // Where the scaled copy is drawn; meaningful while HasImage().
    const tvImageFit& Target() const { return m_target; }
    QSize ScaledSize() const { return m_scaled ? m_scaled->size() : QSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_scaled;
    tvImageFit m_target;
};
