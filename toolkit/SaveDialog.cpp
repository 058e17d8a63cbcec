/*
 * Keeps the save dialog's settings and runs it through the injected FileDialogService.
 */
#include "toolkit/SaveDialog.h"

namespace Toolkit {

SaveDialog::SaveDialog(FileDialogService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
}

std::optional<QString> SaveDialog::execute()
{
    std::optional<QString> chosen = m_service.getSaveFileName({filter, defaultSuffix, fileName});
    // Only an accepted name replaces fileName, so a cancel keeps the earlier name for the next
    // run.
    if (chosen)
        fileName = *chosen;
    return chosen;
}

} // namespace Toolkit
