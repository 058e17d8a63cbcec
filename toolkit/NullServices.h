#pragma once

#include "toolkit/MessageService.h"
#include "toolkit/PrinterService.h"
#include "toolkit/Services.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

namespace Toolkit {

// Services that show nothing and reach nothing outside the program, for the
// windows built without a user: tests, the catalogue maker and the benchmark.
// Each notes what it was asked, so that its owner can look, and answers as
// told.

/// Message boxes that are noted instead of shown.
class NullMessages : public MessageService
{
public:
    QStringList errors;   ///< texts of the error display, full stop added
    QStringList messages; ///< texts of plain message boxes
    QStringList titles;   ///< titles of both, in order

protected:
    void displayError(const QString &title, const QString &text) override;
    void displayMessage(const QString &title, const QString &text) override;
};

/// A save dialog that answers from a list instead of asking.
class NullFileDialog : public FileDialogService
{
public:
    std::deque<std::optional<QString>> answers; ///< what the next runs return; then cancel
    QList<Request> requests;

    std::optional<QString> getSaveFileName(const Request &request) override;
};

class NullClipboard : public ClipboardService
{
public:
    QList<QImage> images; ///< pictures copied
    QList<QImage> drags;  ///< pictures dragged out

    void setImage(const QImage &image) override { images << image; }
    void startDrag(const QImage &image, QWidget &) override { drags << image; }
};

class NullShell : public ShellService
{
public:
    QStringList opened;

    void open(const QString &path) override { opened << path; }
};

/// Printers that print into PDF files of a folder, one file a job:
/// `folder`/job1.pdf, job2.pdf... A name that is not (or no longer) in
/// `names` opens no printer, nor does any while `folder` is empty.
class NullPrinters : public PrinterService
{
public:
    QStringList names;
    int defaultIndex = 0;
    QString folder;      ///< where the jobs go
    QStringList jobs;    ///< printer name of each job opened
    bool refuse = false; ///< the printers cannot be opened

    QStringList printerNames() const override { return names; }
    int defaultPrinterIndex() const override { return defaultIndex; }
    std::unique_ptr<QPrinter> openPrinter(const QString &name) override;
};

/// One of each, and a catalogue path of the owner's choice. A modal window
/// is not shown: `onModal` stands for what the user does while it would be,
/// and the window is then taken as closed.
struct NullServices
{
    explicit NullServices(const QString &catalogPath);
    NullServices(const NullServices &) = delete;
    NullServices &operator=(const NullServices &) = delete;

    NullMessages messages;
    NullFileDialog fileDialog;
    NullClipboard clipboard;
    NullShell shell;
    NullPrinters printers;
    int modalRuns = 0;
    std::function<void(QWidget &)> onModal;
    Services services;
};

} // namespace Toolkit
