#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace Toolkit {

/// An INI file on disk, read once when the object is made (a missing or
/// unreadable file reads as empty; opening creates nothing). Text is UTF-8.
class ProfileFile
{
public:
    explicit ProfileFile(const QString &path);

    const QString &path() const { return m_path; }

    /// The value of `key` in `section` (see readProfileString), or
    /// `defaultValue` when the key is absent.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;

    /// Writes all entries into `section` and replaces the file in one step:
    /// a temporary file in the same folder takes the old one's place, so a
    /// failure leaves the old file as it was.
    /// @throws UserError "Unable to write to <path>"
    void writeStrings(const QString &section, const std::vector<std::pair<QString, QString>> &entries);

private:
    QString m_path;
    std::string m_content;
};

} // namespace Toolkit
