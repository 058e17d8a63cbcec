#include "toolkit/MessageService.h"

#include <QCoreApplication>
#include <QFileInfo>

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

QString MessageService::errorText(const QString &message)
{
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

} // namespace Toolkit
