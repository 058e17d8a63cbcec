#include "toolkit/ImageControl.h"

#include "toolkit/Accessibility.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace Toolkit {

ImageControl::ImageControl(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    installAccessibility();
    setFrameStyle(QFrame::NoFrame);
    // The parent's grey shows around the picture.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QRect ImageControl::pictureRect() const
{
    return QRect(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()),
                 m_picture.size());
}

void ImageControl::updateScrollBars()
{
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_picture.width() - room.width()));
    horizontalScrollBar()->setPageStep(std::max(1, room.width()));
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setRange(0, std::max(0, m_picture.height() - room.height()));
    verticalScrollBar()->setPageStep(std::max(1, room.height()));
    verticalScrollBar()->setSingleStep(16);
    // Tab stops here only when there is something to scroll to.
    const bool scrolls = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
    setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
}

void ImageControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ImageControl::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (!m_picture.isNull())
        painter.drawImage(pictureRect().topLeft(), m_picture);
    if (hasFocus()) {
        // The keyboard scrolls the picture now: a white and black outline
        // says so over the grey, the white and the black alike.
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRectF(viewport()->rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }
}

void ImageControl::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ImageControl::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton
                && pictureRect().contains(event->position().toPoint());
    m_pressedAt = event->position().toPoint();
    QAbstractScrollArea::mousePressEvent(event);
}

void ImageControl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressedAt).manhattanLength()
               >= QApplication::startDragDistance()) {
        m_pressed = false;
        Q_EMIT dragStarted();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

} // namespace Toolkit
