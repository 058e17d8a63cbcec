#pragma once

class QLocale;
class QString;

namespace Toolkit {

/// Installs Qt's own texts (the file dialog, message box buttons, the
/// editor's context menu) in `locale`'s language, read from `folder`
/// ("qtbase_<language>.qm"); the catalogue's captions are not touched.
/// @return false when there is no translation for the language (Qt's
///         English texts stay)
bool installQtTranslations(const QLocale &locale, const QString &folder);

/// Qt's translations folder on this system.
QString qtTranslationsFolder();

} // namespace Toolkit
