#pragma once

#include <QString>

#include <functional>
#include <optional>

class QImage;
class QWidget;

namespace Toolkit {

class MessageService;
class PrinterService;

/// The file-save dialog.
class FileDialogService
{
public:
    struct Request
    {
        QString filter;        ///< entries separated by ";;", the first one selected
        QString defaultSuffix; ///< added to a typed name without one
        QString fileName;      ///< the name the dialog opens with
    };
    virtual ~FileDialogService() = default;
    /// The chosen file's full name, or nullopt when the user cancels. An
    /// existing file is chosen without a question.
    virtual std::optional<QString> getSaveFileName(const Request &request) = 0;
};

/// The system clipboard, and drag and drop, which carries the same picture.
class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    /// Replaces the clipboard's content with a bitmap.
    virtual void setImage(const QImage &image) = 0;
    /// Drags the picture out of `source` and returns when it is dropped or
    /// given up: PNG and BMP for documents and chats, a PNG file for file
    /// managers.
    virtual void startDrag(const QImage &image, QWidget &source) = 0;
};

/// The desktop shell.
class ShellService
{
public:
    virtual ~ShellService() = default;
    /// Opens a document with the program the desktop has for it. Failures are
    /// not reported.
    virtual void open(const QString &path) = 0;
};

/// What the windows need from the world outside the program. The program
/// passes the real ones; tests pass recorders and a private catalogue path.
struct Services
{
    MessageService &messages;
    FileDialogService &fileDialog;
    ClipboardService &clipboard;
    ShellService &shell;
    PrinterService &printers;
    /// Shows a window modally and returns when it has been closed.
    std::function<void(QWidget &window)> runModal;
    QString catalogPath; ///< the caption catalogue (INI file)
    /// The help page installed with the program, for when the working folder
    /// has none (empty: none installed).
    QString installedHelpPage;
};

} // namespace Toolkit
