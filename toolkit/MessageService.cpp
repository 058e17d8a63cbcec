#include "toolkit/MessageService.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <new>

namespace Toolkit {

void MessageService::showError(const QString &message)
{
    displayError(applicationTitle(), errorText(message));
}

QString MessageService::applicationTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString MessageService::messageOf(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Out of memory");
    return QString::fromUtf8(error.what());
}

QString MessageService::errorText(const QString &message)
{
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

} // namespace Toolkit
