#pragma once

#include "toolkit/Services.h"

#include <QObject>

namespace Toolkit {

/// The file-save dialog component: its settings, and the name chosen the
/// time before, which the next run opens with.
class SaveDialog : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TSaveDialog TOpenDialog TCommonDialog TComponent TPersistent TObject")
public:
    SaveDialog(FileDialogService &service, QObject *parent);

    QString filter;        ///< entries separated by ";;", the first one selected
    QString defaultSuffix;
    QString fileName;      ///< the last chosen name

    /// Runs the dialog; the chosen name, or nullopt when the user cancels.
    std::optional<QString> execute();

private:
    FileDialogService &m_service;
};

} // namespace Toolkit
