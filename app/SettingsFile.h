#pragma once

#include "base/SettingsRecord.h"

class QLineEdit;

namespace Toolkit {
class MessageService;
}

namespace App {

/// The settings file's name, looked up in the current working directory.
inline constexpr char SettingsFileName[] = "Kivalo.cfg";

/// Reads "Kivalo.cfg" into the record and shows the scale in the scale box.
/// A missing or unreadable file, or one that is not a regular file, changes
/// nothing and says nothing.
void loadSettings(Base::SettingsRecord &record, QLineEdit &scaleBox);

/// Takes the scale box's number into the record. A text that is not an
/// integer is shown through the error display and the record keeps its
/// scale; nothing is thrown.
void captureScale(Base::SettingsRecord &record, QLineEdit &scaleBox,
                  Toolkit::MessageService &messages);

/// captureScale, then writes the 116 bytes of the record to "Kivalo.cfg"
/// (writeSettingsFile). A failure is silent and leaves the old file as it was.
void saveSettings(Base::SettingsRecord &record, QLineEdit &scaleBox,
                  Toolkit::MessageService &messages);

} // namespace App
