#pragma once

#include "toolkit/Services.h"

#include <memory>

class QFileDialog;
class QMimeData;
class QTemporaryDir;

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

/// QClipboard and QDrag. The PNG file a drag offers lives in a temporary
/// folder of the service's, removed with it.
class QtClipboardService : public ClipboardService
{
public:
    QtClipboardService();
    ~QtClipboardService() override;
    void setImage(const QImage &image) override;
    void startDrag(const QImage &image, QWidget &source) override;

private:
    std::unique_ptr<QTemporaryDir> m_dragFolder;
};

/// What a drag of `image` carries: "image/png", "image/bmp", Qt's own image,
/// and a "text/uri-list" of "QR Code.png" written into `folder` (none when
/// the file cannot be written).
QMimeData *pictureMimeData(const QImage &image, const QString &folder);

/// Shows `window` maximised and application-modal, and returns when it has
/// been closed (hidden or destroyed), running the events meanwhile in an
/// event loop of its own, as QDialog::exec does.
void runModal(QWidget &window);

/// QDesktopServices: the desktop's handler for the file's type.
class QtShellService : public ShellService
{
public:
    void open(const QString &path) override;
};

} // namespace Toolkit
