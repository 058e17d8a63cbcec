#pragma once

#include <QString>

class QWidget;

namespace Toolkit {

/// Registers the accessible interfaces of the controls we paint ourselves
/// (the picture, the print preview) and of the panels; the windows and those
/// controls call it when they are made, and it does its work once.
void installAccessibility();

/// Sets what a screen reader says of `control` and tells the reader that it
/// changed, even when the words stay the same (a new picture can have the
/// same description as the old).
void announce(QWidget &control, const QString &name, const QString &description);

} // namespace Toolkit
