#include "toolkit/Controls.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextDocument>

namespace Toolkit {

void Label::setCaption(const QString &caption)
{
    setText(caption);
    const QRect before = geometry();
    const int width = std::max({minimumWidth(), sizeHint().width(), 1});
    const int height = std::max(before.height(), sizeHint().height());
    if (alignment() & Qt::AlignRight)
        setGeometry(before.right() + 1 - width, before.y(), width, height);
    else
        resize(width, height);
}

bool clickOnReturn(QPushButton &button, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (button.isEnabled())
        button.click();
    return true;
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (!clickOnReturn(*this, event))
        QPushButton::keyPressEvent(event);
}

Memo::Memo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    followParagraphDirections();
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        bool rightToLeft = false;
        for (QTextBlock block = document()->firstBlock(); block.isValid() && !rightToLeft;
             block = block.next())
            rightToLeft = block.textDirection() == Qt::RightToLeft;
        if (rightToLeft != m_rightToLeft) {
            m_rightToLeft = rightToLeft;
            followParagraphDirections();
        }
    });
}

void Memo::followParagraphDirections()
{
    // The plain editor sets every paragraph with one text option. With no
    // direction of its own, each paragraph takes that of its first strong
    // character. Justified alignment is the one the layout turns to the right
    // edge for a right-to-left paragraph (the last line of a left-to-right one
    // stays at the left); it costs time in proportion to a paragraph's length
    // on every line, so it is used only while a paragraph needs it.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(m_rightToLeft ? Qt::AlignJustify : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
}

void Memo::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // The editor gives its text the widget's direction when that changes.
    if (event->type() == QEvent::LayoutDirectionChange)
        followParagraphDirections();
}

bool BitmapButton::event(QEvent *event)
{
    return showCaptionTip(*this, event, caption().layout) || PushButton::event(event);
}

void BitmapButton::paintEvent(QPaintEvent *)
{
    // The style draws the bevel and the focus; the glyph and the caption are
    // set here, so that a long caption wraps or shrinks instead of being cut.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    ButtonCaption shown = caption();
    if (isDown() || isChecked()) {
        const QPoint shift(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        shown.placement.glyph.translate(shift);
        shown.placement.caption.translate(shift);
    }
    paintButtonCaption(painter, *this, shown, palette(),
                       style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this));
}

} // namespace Toolkit
