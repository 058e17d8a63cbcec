#pragma once

#include "base/ProfileText.h"

#include <QByteArray>
#include <QString>

class QLocale;

#include <utility>
#include <vector>

namespace Toolkit {

/// An INI file on disk, read once when the object is made (a missing or
/// unreadable file, or one that is not a regular file, reads as empty;
/// opening creates nothing). Values are UTF-8, or, where their bytes are not
/// UTF-8, in the legacy code page of the user's language (QLocale()), as
/// files written by hand in the system code page are. A file that is there
/// but cannot be read is never written.
class ProfileFile
{
public:
    explicit ProfileFile(const QString &path);

    const QString &path() const { return m_path; }

    /// The value of `key` in `section` (see ProfileText::read), or
    /// `defaultValue` when the key is absent.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;

    /// Writes all entries into `section` and replaces the file in one step,
    /// flushed to the disk; nothing is written when the file would not
    /// change. A value equal to what readString gives keeps that key's bytes
    /// in the file's code page; but what a read gives is the value cut to
    /// 2047 bytes and stripped of blanks and enclosing quotes, so a longer or
    /// quoted value comes back cut or stripped. A symbolic link in the
    /// file's place is followed only when it belongs to the user or to the
    /// folder's owner.
    /// @throws Base::FileError "Unable to write to <path>" with the reason,
    ///         also when the file is there but could not be read
    void writeStrings(const QString &section, const std::vector<std::pair<QString, QString>> &entries);

private:
    QString m_path;
    /// Why a file that is there could not be read (0: it could); set
    /// before m_text.
    int m_readError = 0;
    QByteArray m_codePage;
    Base::ProfileText m_text;
};

/// The code page 8-bit text of `locale`'s language was written in before
/// UTF-8: windows-932 for Japanese, GBK and Big5 for simplified and
/// traditional Chinese, windows-949 for Korean, windows-1251 for Russian,
/// Ukrainian and Bulgarian, windows-1256 for Arabic, windows-1255 for Hebrew,
/// windows-1253 for Greek, windows-1254 for Turkish, windows-1250 for
/// Polish, Czech and Hungarian, windows-1252 for every other language.
QByteArray legacyCodePage(const QLocale &locale);

/// Text from the bytes of a profile value: UTF-8 when they are valid UTF-8,
/// else `codePage` (windows-1252 when the system has no converter for it).
QString decodeProfileValue(const std::string &bytes,
                           const QByteArray &codePage = QByteArrayLiteral("windows-1252"));

} // namespace Toolkit
