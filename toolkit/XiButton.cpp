#include "toolkit/XiButton.h"

#include "toolkit/Controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace Toolkit {

namespace {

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
    if (!clickOnReturn(*this, event))
        QPushButton::keyPressEvent(event);
}

void XiButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Face face = faceFor(isEnabled(), m_hot, isDown());
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, face.top);
    gradient.setColorAt(1, face.bottom);
    p.setPen(face.border);
    p.setBrush(gradient);
    p.drawRoundedRect(frame, 3, 3);
    if (hasFocus()) {
        p.setPen(QPen(face.border, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(2, 2, -2, -2), 2, 2);
    }

    // Glyph and caption side by side, 4 px apart, centred as one block.
    const int spacing = icon().isNull() ? 0 : 4;
    const int glyphWidth = icon().isNull() ? 0 : iconSize().width();
    const QString caption = text();
    const QString shown = QString(caption).remove(QLatin1Char('&'));
    // A caption wider than the button is drawn smaller rather than clipped.
    QFont captionFont = font();
    const int room = width() - glyphWidth - spacing - 6;
    while (captionFont.pixelSize() > 9 && QFontMetrics(captionFont).horizontalAdvance(shown) > room)
        captionFont.setPixelSize(captionFont.pixelSize() - 1);
    p.setFont(captionFont);
    const int textWidth = QFontMetrics(captionFont).horizontalAdvance(shown);
    const int left = (width() - glyphWidth - spacing - textWidth) / 2 + (isDown() ? 1 : 0);
    const int top = isDown() ? 1 : 0;
    if (!icon().isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&p, QRect(left, (height() - iconSize().height()) / 2 + top, glyphWidth,
                               iconSize().height()), Qt::AlignCenter, mode);
    }
    const QRect textRect(left + glyphWidth + spacing, top, textWidth + 2, height());
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, face.text);
    style()->drawItemText(&p, textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                          colours, true, caption, QPalette::ButtonText);
}

} // namespace Toolkit
