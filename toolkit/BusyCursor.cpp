/*
 * Pushes an application-wide wait cursor on construction and pops it on destruction.
 */
#include "toolkit/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Toolkit {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Toolkit
