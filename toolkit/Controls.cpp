#include "toolkit/Controls.h"

#include <QKeyEvent>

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

} // namespace Toolkit
