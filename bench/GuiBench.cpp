// The desktop program's heavy commands as a user meets them, whole and timed:
//   gui_bench preview|copy|save|print [SCALE]
// builds the real main window offscreen with a 1200-character text, sets the
// scale (default 150), presses Preview and lets the window paint, then runs
// the command named. Peak memory comes from /usr/bin/time -v around it
// (bench/measure.sh).

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "toolkit/PrinterService.h"
#include "toolkit/QtMessageService.h"
#include "toolkit/QtServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>

#include <cstdio>
#include <deque>

namespace {

// Pictures saved where the bench says, printers that print into a PDF file.
class BenchDialog : public Toolkit::FileDialogService
{
public:
    QString answer;
    std::optional<QString> getSaveFileName(const Request &) override { return answer; }
};

class PdfPrinters : public Toolkit::PrinterService
{
public:
    QString file;
    QStringList printerNames() const override { return {QStringLiteral("pdf")}; }
    int defaultPrinterIndex() const override { return 0; }
    std::unique_ptr<QPrinter> openPrinter(const QString &) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return printer;
    }
};

class NoClipboard : public Toolkit::ClipboardService
{
public:
    void setImage(const QImage &image) override { held = image; }
    void startDrag(const QImage &, QWidget &) override {}
    QImage held;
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
    const QString command = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("preview");
    const QString scale = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("150");
    const QString folder = QDir::tempPath() + QStringLiteral("/orvane-gui-bench");
    QDir().mkpath(folder);
    QDir::setCurrent(folder);

    Toolkit::QtMessageService messages;
    messages.reportToStandardError();
    BenchDialog dialog;
    dialog.answer = folder + QStringLiteral("/picture.bmp");
    NoClipboard clipboard;
    NoShell shell;
    PdfPrinters printers;
    printers.file = folder + QStringLiteral("/printed.pdf");
    QElapsedTimer printTimer;
    Toolkit::Services services{messages, dialog, clipboard, shell, printers,
                               [&](QWidget &window) {
                                   window.show();
                                   QCoreApplication::processEvents();
                                   std::printf("print window open: %lld ms\n",
                                               printTimer.elapsed());
                                   QElapsedTimer timer;
                                   timer.start();
                                   window.findChild<QAbstractButton *>("printButton")->click();
                                   std::printf("printed: %lld ms\n", timer.elapsed());
                               },
                               folder + QStringLiteral("/bench.INI"), QString()};
    App::TBarCodeForm form(services);
    form.resize(1280, 1024);
    form.show();
    QCoreApplication::processEvents();

    // 1200 characters of a long web address: a version 39 symbol.
    QString text = QStringLiteral("https://www.orvane.example/");
    for (int i = 0; text.size() < 1200; ++i)
        text += QStringLiteral("path%1/").arg(i);
    form.findChild<QPlainTextEdit *>("value")->setPlainText(text.left(1200));
    form.findChild<QLineEdit *>("scale")->setText(scale);

    QElapsedTimer timer;
    timer.start();
    form.findChild<QAbstractButton *>("previewButton")->click();
    form.repaint(); // painted, as the user sees it
    std::printf("preview %dx%d: %lld ms\n", form.previewImage().width, form.previewImage().height,
                timer.elapsed());

    timer.restart();
    if (command == QLatin1String("copy")) {
        form.findChild<QAbstractButton *>("copyButton")->click();
        std::printf("copy: %lld ms\n", timer.elapsed());
    } else if (command == QLatin1String("save")) {
        form.findChild<QAbstractButton *>("saveButton")->click();
        std::printf("save bmp: %lld ms\n", timer.elapsed());
    } else if (command == QLatin1String("print")) {
        printTimer.start();
        form.findChild<QAbstractButton *>("printButton")->click();
    }
    return 0;
}
