#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace Toolkit {

WindowPlacement placeWindow(QSize designed, const QRect &available, const QMargins &frame)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = designed.boundedTo(room).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(frame);
    return {QPoint(available.left() + (available.width() - outer.width()) / 2,
                   available.top() + (available.height() - outer.height()) / 2),
            size};
}

void placeOnScreen(QWidget &window, QSize designed)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    // Before the window is first shown its frame is unknown: a title bar and
    // thin borders as the style draws them stand in for it.
    QMargins frame;
    if (window.windowHandle() && !window.windowHandle()->frameMargins().isNull()) {
        frame = window.windowHandle()->frameMargins();
    } else {
        const int border = 4;
        frame = QMargins(border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border,
                         border, border);
    }
    const WindowPlacement placement = placeWindow(designed, screen->availableGeometry(), frame);
    window.resize(placement.size);
    window.move(placement.framePosition);
}

} // namespace Toolkit
