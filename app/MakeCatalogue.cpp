// Writes the caption catalogue a first run of the program writes, from the
// windows themselves: both are built offscreen with the catalogue given on
// the command line and destroyed, the main window first. The build ships the
// result beside the installed program. Run: make-catalogue FILE.INI

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "toolkit/PrinterService.h"
#include "toolkit/QtMessageService.h"
#include "toolkit/Services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The windows need a printer to be built; none is used.
class OnePrinter : public Toolkit::PrinterService
{
public:
    QStringList printerNames() const override { return {QStringLiteral("printer")}; }
    int defaultPrinterIndex() const override { return 0; }
    std::unique_ptr<QPrinter> openPrinter(const QString &) override { return nullptr; }
};

class NoDialog : public Toolkit::FileDialogService
{
public:
    std::optional<QString> getSaveFileName(const Request &) override { return std::nullopt; }
};

class NoClipboard : public Toolkit::ClipboardService
{
public:
    void setImage(const QImage &) override {}
    void startDrag(const QImage &, QWidget &) override {}
};

class NoShell : public Toolkit::ShellService
{
public:
    void open(const QString &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make-catalogue FILE.INI\n", stderr);
        return 2;
    }
    const QString catalogue = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QFile::remove(catalogue);
    // The main window reads and writes the settings file of the working
    // folder: a folder of its own, gone afterwards.
    QTemporaryDir work;
    QDir::setCurrent(work.path());

    Toolkit::QtMessageService messages;
    messages.reportToStandardError();
    NoDialog dialog;
    NoClipboard clipboard;
    NoShell shell;
    OnePrinter printers;
    Toolkit::Services services{messages, dialog, clipboard, shell, printers,
                               [](QWidget &) {}, catalogue, QString()};
    auto main = std::make_unique<App::TBarCodeForm>(services);
    auto print = std::make_unique<Print::TPrintPreviewForm>(services, nullptr);
    main.reset();
    print.reset();
    return QFile::exists(catalogue) ? 0 : 1;
}
