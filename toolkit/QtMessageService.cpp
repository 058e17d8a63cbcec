#include "toolkit/QtMessageService.h"

#include <QMessageBox>

#include <cstdio>

namespace Toolkit {

void QtMessageService::displayError(const QString &title, const QString &text)
{
    if (m_toStandardError) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return;
    }
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

void QtMessageService::displayMessage(const QString &title, const QString &text)
{
    if (m_toStandardError) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
}

} // namespace Toolkit
