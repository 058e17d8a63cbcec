/*
 * Shows errors and plain messages as message boxes over the active window. After
 * reportToStandardError, both kinds go to standard error instead.
 */
#include "toolkit/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace Toolkit {

void QtMessageService::displayError(const QString &title, const QString &text)
{
    // Once switched, each error is one "title: text" line in UTF-8, and no box is shown.
    if (m_toStandardError) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return;
    }
    // Over the window the user works in, not loose on the desktop.
    QMessageBox::critical(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

void QtMessageService::displayMessage(const QString &title, const QString &text)
{
    // Plain messages take the same path, so they reach standard error too once the switch is set.
    if (m_toStandardError) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return;
    }
    // A box with no icon, unlike critical(), and run modally by exec.
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace Toolkit
