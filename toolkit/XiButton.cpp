/*
 * Paints the whole button itself rather than through the style. Each paint picks a Face from the
 * enabled, hovered and pressed state, draws a rounded gradient and, when focused, an outline, then
 * draws the glyph and caption from caption() with paintButtonCaption in the face's ink. Enter and
 * leave events set m_hot and ask for a repaint.
 */
#include "toolkit/XiButton.h"

#include "toolkit/Controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace Toolkit {

namespace {

// The colours of one button state: the gradient's two ends, the border and the caption ink.
struct Face
{
    QColor top;
    QColor bottom;
    QColor border;
    QColor text;
};

// The warm desert scheme: sand yellow into orange; brighter when hot,
// deeper when pressed.
Face faceFor(bool enabled, bool hot, bool down)
{
    // Disabled wins over pressed, and pressed wins over hot.
    if (!enabled)
        return {QColor(240, 232, 214), QColor(222, 208, 182), QColor(190, 180, 160),
                QColor(150, 138, 118)};
    // The caption keeps the scheme's dark brown whatever the desktop's palette
    // says: the face is always light.
    const QColor ink(48, 28, 0);
    if (down)
        return {QColor(236, 160, 60), QColor(252, 210, 120), QColor(150, 90, 20), ink};
    if (hot)
        return {QColor(255, 246, 190), QColor(255, 184, 80), QColor(190, 110, 20), ink};
    return {QColor(255, 236, 160), QColor(246, 166, 60), QColor(170, 100, 30), ink};
}

} // namespace

XiButton::XiButton(QWidget *parent)
    : QPushButton(parent)
{
    QFont captionFont(QStringLiteral("Times New Roman"));
    captionFont.setPixelSize(16);
    setFont(captionFont);
    setIconSize(QSize(16, 16));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void XiButton::enterEvent(QEnterEvent *event)
{
    // m_hot is read only in paintEvent, so the change shows only after update().
    m_hot = true;
    update();
    QPushButton::enterEvent(event);
}

void XiButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QPushButton::leaveEvent(event);
}

void XiButton::keyPressEvent(QKeyEvent *event)
{
    // Keys that clickOnReturn takes never reach QPushButton.
    if (!clickOnReturn(*this, event))
        QPushButton::keyPressEvent(event);
}

bool XiButton::event(QEvent *event)
{
    // An event that showCaptionTip handles ends here; any other goes on to QPushButton.
    return showCaptionTip(*this, event, caption().layout) || QPushButton::event(event);
}

void XiButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Face face = faceFor(isEnabled(), m_hot, isDown());
    // The half-pixel inset puts the 1 px border on pixel centres, so antialiasing keeps it sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, face.top);
    gradient.setColorAt(1, face.bottom);
    p.setPen(face.border);
    p.setBrush(gradient);
    p.drawRoundedRect(frame, 3, 3);
    if (hasFocus()) {
        // Solid, 2 px, in the caption's ink: at least 3 : 1 against every
        // colour of the gradient.
        p.setPen(QPen(face.text, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 2, 2);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    ButtonCaption shown = caption();
    // Moving the glyph and caption 1 px right and down makes the button look pressed in.
    if (isDown()) {
        shown.placement.glyph.translate(1, 1);
        shown.placement.caption.translate(1, 1);
    }
    // The ink goes into a copy of the palette, so the widget's own palette stays unchanged.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, face.text);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, face.text);
    paintButtonCaption(p, *this, shown, colours,
                       style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this));
}

} // namespace Toolkit
