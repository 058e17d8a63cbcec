#pragma once

#include <QImage>
#include <QWidget>

namespace Toolkit {

/// The picture control: shows its picture unscaled at its top-left corner on
/// the parent's background.
class ImageControl : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TImage TGraphicControl TControl TComponent TPersistent TObject")
public:
    using QWidget::QWidget;

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace Toolkit
