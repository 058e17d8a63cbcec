#pragma once

#include "toolkit/Services.h"

namespace Toolkit {

/// QFileDialog, without the overwrite question.
class QtFileDialogService : public FileDialogService
{
public:
    std::optional<QString> getSaveFileName(const Request &request) override;
};

/// QClipboard.
class QtClipboardService : public ClipboardService
{
public:
    void setImage(const QImage &image) override;
};

/// QDesktopServices: the desktop's handler for the file's type.
class QtShellService : public ShellService
{
public:
    void open(const QString &path) override;
};

} // namespace Toolkit
