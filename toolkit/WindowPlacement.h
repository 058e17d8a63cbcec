#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace Toolkit {

/// Where a window goes when it is not maximised.
struct WindowPlacement
{
    QPoint framePosition; ///< top-left corner of the frame
    QSize size;           ///< of the window inside its frame
};

/// A window of `designed` size inside a frame of `frame` margins on a screen
/// whose free area is `available`: the size is first cut to what fits with
/// its frame, then the frame is centred on the free area.
WindowPlacement placeWindow(QSize designed, const QRect &available, const QMargins &frame);

/// Gives `window` its designed size, or less, centred on its screen.
void placeOnScreen(QWidget &window, QSize designed);

} // namespace Toolkit
