/*
 * Moves the scale between the settings record, the scale text box and the settings file in the
 * working directory, reporting bad scale text through the message service.
 */
#include "app/SettingsFile.h"

#include "base/StrToInt.h"
#include "files/SettingsStore.h"
#include "toolkit/MessageService.h"

#include <QLineEdit>

namespace App {

void loadSettings(Base::SettingsRecord &record, QLineEdit &scaleBox)
{
    // The box changes only when the file was read.
    if (Files::readSettingsFile(SettingsFileName, record))
        scaleBox.setText(QString::number(record.scale));
}

void captureScale(Base::SettingsRecord &record, QLineEdit &scaleBox,
                  Toolkit::MessageService &messages)
{
    try {
        // strToInt throws UserError for text that is not an integer; it is caught and shown, and
        // the record keeps its old scale.
        record.scale = Base::strToInt(scaleBox.text().toStdString());
    } catch (const Base::UserError &error) {
        messages.showError(QString::fromUtf8(error.what()));
    }
}

void saveSettings(Base::SettingsRecord &record, QLineEdit &scaleBox,
                  Toolkit::MessageService &messages)
{
    // Capturing first puts the box's current text in the file, even when Preview was never run
    // with it.
    captureScale(record, scaleBox, messages);
    // Silent on failure: the old file stays as it was.
    Files::writeSettingsFile(SettingsFileName, record);
}

} // namespace App
