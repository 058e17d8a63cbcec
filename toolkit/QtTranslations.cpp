/*
 * Loads Qt's own "qtbase" translation for a locale from a given folder and installs it in the
 * application. A second function reports the folder where Qt keeps its translations.
 */
#include "toolkit/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Toolkit {

bool installQtTranslations(const QLocale &locale, const QString &folder)
{
    // The translator is owned by the application object; on a failed load it is deleted at once,
    // so nothing leaks.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    // The load can succeed and installation still fail; that result is passed back.
    return QCoreApplication::installTranslator(translator);
}

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace Toolkit
