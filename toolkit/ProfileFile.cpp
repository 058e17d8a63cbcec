#include "toolkit/ProfileFile.h"

#include "toolkit/ProfileText.h"
#include "toolkit/UserError.h"

#include <QFile>
#include <QSaveFile>

namespace Toolkit {

ProfileFile::ProfileFile(const QString &path)
    : m_path(path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        m_content.assign(bytes.constData(), std::size_t(bytes.size()));
    }
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const std::optional<std::string> value =
        readProfileString(m_content, section.toStdString(), key.toStdString());
    return value ? QString::fromStdString(*value) : defaultValue;
}

void ProfileFile::writeStrings(const QString &section,
                               const std::vector<std::pair<QString, QString>> &entries)
{
    std::vector<std::pair<std::string, std::string>> utf8;
    utf8.reserve(entries.size());
    for (const auto &[key, value] : entries)
        utf8.emplace_back(key.toStdString(), value.toStdString());
    std::string content = writeProfileStrings(m_content, section.toStdString(), utf8);

    QSaveFile file(m_path);
    // Without this, a folder where no temporary file can be made would make
    // QSaveFile write the file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(content.data(), qint64(content.size())) != qint64(content.size())
        || !file.commit())
        throw UserError("Unable to write to " + m_path.toStdString());
    m_content = std::move(content);
}

} // namespace Toolkit
