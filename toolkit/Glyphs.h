#pragma once

#include <QIcon>

namespace Toolkit {

/// The pictures on the command buttons, drawn here. QIcon makes the grey twin
/// of each for the disabled state.
enum class Glyph {
    Preview,   ///< a page under a magnifying glass
    Print,     ///< a printer with a page
    Copy,      ///< a page and a red arrow into a clipboard
    Save,      ///< a page and a red arrow into a diskette
    Help,      ///< a red question mark on a yellow disc
    Exit,      ///< a red circle with a diagonal bar
    First,     ///< a bar and a left-pointing triangle
    Previous,  ///< a left-pointing triangle
    Next,      ///< a right-pointing triangle
    Last,      ///< a right-pointing triangle and a bar
    ZoomIn,    ///< a magnifying glass with a plus
    ZoomOut,   ///< a magnifying glass with a minus
    Door,      ///< a door
    AppIcon,   ///< the program's own icon: a small QR Code symbol
};

/// The glyph at `size` x `size` pixels (16 on buttons).
QIcon glyph(Glyph kind, int size = 16);

} // namespace Toolkit
