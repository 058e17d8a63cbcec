#include "app/SettingsFile.h"

#include "toolkit/MessageService.h"
#include "toolkit/StrToInt.h"

#include <QFile>
#include <QLineEdit>
#include <QSaveFile>

namespace App {

void loadSettings(SettingsRecord &record, QLineEdit &scaleBox)
{
    QFile file(QString::fromLatin1(SettingsFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(qint64(SettingsRecord::Size));
    record.loadBytes({reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      std::size_t(bytes.size())});
    scaleBox.setText(QString::number(record.scale));
}

void captureScale(SettingsRecord &record, QLineEdit &scaleBox, Toolkit::MessageService &messages)
{
    try {
        record.scale = Toolkit::strToInt(scaleBox.text().toStdString());
    } catch (const Toolkit::UserError &error) {
        messages.showError(QString::fromUtf8(error.what()));
    }
}

void saveSettings(SettingsRecord &record, QLineEdit &scaleBox, Toolkit::MessageService &messages)
{
    captureScale(record, scaleBox, messages);
    const std::array<std::uint8_t, SettingsRecord::Size> bytes = record.toBytes();
    QSaveFile file(QString::fromLatin1(SettingsFileName));
    file.setDirectWriteFallback(false);
    // Silent on failure: an unfinished QSaveFile leaves the old file alone.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    file.commit();
}

} // namespace App
