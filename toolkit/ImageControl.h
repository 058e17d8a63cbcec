#pragma once

#include <QAbstractScrollArea>
#include <QImage>

namespace Toolkit {

/// The picture control: shows its picture unscaled at its top-left corner on
/// the parent's background. A picture larger than the control scrolls, by
/// the scroll bars and, once the control has the focus, by the keyboard;
/// only then does Tab stop at it. A press on the picture followed by a move
/// beyond the drag distance asks for a drag (dragStarted).
class ImageControl : public QAbstractScrollArea
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TImage TGraphicControl TControl TComponent TPersistent TObject")
public:
    explicit ImageControl(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    /// Shows `picture`, scrolled back to its top-left corner.
    void setPicture(const QImage &picture);
    /// Where the picture is drawn in the viewport, after scrolling.
    QRect pictureRect() const;

Q_SIGNALS:
    void dragStarted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateScrollBars();

    QImage m_picture;
    QPoint m_pressedAt;
    bool m_pressed = false;
};

} // namespace Toolkit
