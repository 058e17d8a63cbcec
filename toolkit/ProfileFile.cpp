#include "toolkit/ProfileFile.h"

#include "base/FileError.h"
#include "files/FileRead.h"
#include "files/SafeFile.h"

#include <cerrno>

#include <QLocale>
#include <QStringDecoder>

#include <limits>
#include <optional>

namespace Toolkit {

namespace {

/// The file's bytes; a missing file reads as empty. `unreadable` tells of a
/// file that is there but cannot be read.
std::string readAll(const QString &path, int &readError)
{
    int error = 0;
    std::optional<std::string> content = Files::readRegularFile(
        path.toStdString(), std::numeric_limits<std::size_t>::max(), &error);
    readError = !content && error != ENOENT && error != ENOTDIR ? error : 0;
    return content.value_or(std::string());
}

} // namespace

QByteArray legacyCodePage(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Japanese:
        return "windows-932";
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalHanScript ? "Big5" : "GBK";
    case QLocale::Korean:
        return "windows-949";
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
        return "windows-1251";
    case QLocale::Arabic:
        return "windows-1256";
    case QLocale::Hebrew:
        return "windows-1255";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
        return "windows-1254";
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Hungarian:
        return "windows-1250";
    default:
        return "windows-1252";
    }
}

QString decodeProfileValue(const std::string &bytes, const QByteArray &codePage)
{
    if (Base::isValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (codePage != "windows-1252") {
        QStringDecoder decoder(codePage.constData());
        if (decoder.isValid())
            return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }
    // Windows-1252: Latin-1 but for the printable characters at 0x80 to 0x9F;
    // its five unassigned bytes stay the C1 controls of the same value.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

ProfileFile::ProfileFile(const QString &path)
    : m_path(path)
    , m_codePage(legacyCodePage(QLocale()))
    , m_text(readAll(path, m_readError))
{
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const std::optional<std::string> value = m_text.read(section.toStdString(), key.toStdString());
    return value ? decodeProfileValue(*value, m_codePage) : defaultValue;
}

void ProfileFile::writeStrings(const QString &section,
                               const std::vector<std::pair<QString, QString>> &entries)
{
    // What could not be read would be lost with the other sections.
    if (m_readError != 0)
        throw Base::FileError("Unable to write to " + m_path.toStdString(), m_path.toStdString(),
                              m_readError);
    const std::string name = section.toStdString();
    std::vector<std::pair<std::string, std::string>> encoded;
    encoded.reserve(entries.size());
    for (const auto &[key, value] : entries) {
        const std::string keyBytes = key.toStdString();
        // A caption read from the file and left as it was goes back byte for
        // byte, in whatever code page the file has it.
        const std::optional<std::string> stored = m_text.read(name, keyBytes);
        encoded.emplace_back(keyBytes, stored && decodeProfileValue(*stored, m_codePage) == value
                                           ? *stored
                                           : value.toStdString());
    }
    Base::ProfileText changed = m_text;
    changed.write(name, encoded);
    if (changed.content() == m_text.content())
        return;
    Files::writeFileSafely(m_path.toStdString(), changed.content(),
                           "Unable to write to " + m_path.toStdString(),
                           {Files::Naming::Implicit, true});
    m_text = std::move(changed);
}

} // namespace Toolkit
