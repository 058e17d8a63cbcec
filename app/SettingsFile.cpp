#include "app/SettingsFile.h"

#include "toolkit/MessageService.h"
#include "toolkit/StrToInt.h"

#include "app/SettingsStore.h"

#include <QLineEdit>

namespace App {

void loadSettings(SettingsRecord &record, QLineEdit &scaleBox)
{
    if (readSettingsFile(SettingsFileName, record))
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
    // Silent on failure: the old file stays as it was.
    writeSettingsFile(SettingsFileName, record);
}

} // namespace App
