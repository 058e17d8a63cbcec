#pragma once

#include "tests/common/RecordingMessages.h"
#include "toolkit/PrinterService.h"
#include "toolkit/Services.h"

#include <QImage>
#include <QPrinter>
#include <QList>
#include <QStringList>

#include <deque>

namespace TestSupport {

class FakeFileDialog : public Toolkit::FileDialogService
{
public:
    std::deque<std::optional<QString>> answers; ///< what the next runs return
    QList<Request> requests;

    std::optional<QString> getSaveFileName(const Request &request) override
    {
        requests << request;
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class FakeClipboard : public Toolkit::ClipboardService
{
public:
    QList<QImage> images;
    QList<QImage> drags; ///< pictures dragged out
    void setImage(const QImage &image) override { images << image; }
    void startDrag(const QImage &image, QWidget &) override { drags << image; }
};

class FakeShell : public Toolkit::ShellService
{
public:
    QStringList opened;
    void open(const QString &path) override { opened << path; }
};

/// Printers that print into PDF files of a folder, one file a job. A name
/// that is not (or no longer) in `names` opens no printer.
class FakePrinters : public Toolkit::PrinterService
{
public:
    QStringList names;
    int defaultIndex = 0;
    QString folder;          ///< where the jobs go
    QStringList jobs;        ///< printer name of each job opened
    bool refuse = false;     ///< the printers cannot be opened

    QStringList printerNames() const override { return names; }
    int defaultPrinterIndex() const override { return defaultIndex; }
    std::unique_ptr<QPrinter> openPrinter(const QString &name) override
    {
        if (refuse || !names.contains(name))
            return nullptr;
        jobs << name;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder + QStringLiteral("/job%1.pdf").arg(jobs.size()));
        return printer;
    }
};

/// Recorders for every service, and a catalogue path of the test's choice.
struct FakeServices
{
    explicit FakeServices(const QString &catalogPath)
        : services{messages, fileDialog, clipboard, shell, printers,
                   [this](QWidget &window) {
                       ++modalRuns;
                       if (onModal)
                           onModal(window);
                   },
                   catalogPath, QString()}
    {
    }

    RecordingMessages messages;
    FakeFileDialog fileDialog;
    FakeClipboard clipboard;
    FakeShell shell;
    FakePrinters printers;
    int modalRuns = 0;
    /// What the user does while a modal window is shown; it returns as if closed.
    std::function<void(QWidget &)> onModal;
    Toolkit::Services services;
};

} // namespace TestSupport
