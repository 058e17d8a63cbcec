#pragma once

#include "toolkit/Services.h"

#include <memory>

class QFileDialog;

namespace Toolkit {

/// QFileDialog, without the overwrite question. The default suffix follows
/// the filter entry the user picks.
class QtFileDialogService : public FileDialogService
{
public:
    std::optional<QString> getSaveFileName(const Request &request) override;
    /// The dialog getSaveFileName runs, not yet shown.
    static std::unique_ptr<QFileDialog> makeSaveDialog(const Request &request);
};

/// The suffix a single-pattern filter entry stands for: "Bitmap (*.bmp)"
/// gives "bmp"; empty for anything else.
QString suffixOfFilter(const QString &filter);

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
