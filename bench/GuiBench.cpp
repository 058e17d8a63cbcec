// The desktop program's heavy commands as a user meets them, whole and timed:
//   gui_bench preview|copy|save|print [SCALE]
// builds the real main window offscreen with a 1200-character text, sets the
// scale (default 150), presses Preview and lets the window paint, then runs
// the command named. Peak memory comes from /usr/bin/time -v around it
// (bench/measure.sh).

#include "app/TBarCodeForm.h"
#include "toolkit/NullServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString command = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("preview");
    const QString scale = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("150");
    const QString folder = QDir::tempPath() + QStringLiteral("/orvane-gui-bench");
    QDir().mkpath(folder);
    QDir::setCurrent(folder);

    // Pictures saved where the bench says, a printer that prints into a PDF
    // file of the folder.
    Toolkit::NullServices services(folder + QStringLiteral("/bench.INI"));
    services.fileDialog.answers = {folder + QStringLiteral("/picture.bmp")};
    services.printers.names = {QStringLiteral("pdf")};
    services.printers.folder = folder;
    QElapsedTimer printTimer;
    services.onModal = [&](QWidget &window) {
        window.show();
        QCoreApplication::processEvents();
        std::printf("print window open: %lld ms\n", printTimer.elapsed());
        QElapsedTimer timer;
        timer.start();
        window.findChild<QAbstractButton *>("printButton")->click();
        std::printf("printed: %lld ms\n", timer.elapsed());
    };
    App::TBarCodeForm form(services.services);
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
    for (const QString &error : services.messages.errors)
        std::fprintf(stderr, "gui_bench: %s\n", qUtf8Printable(error));
    return services.messages.errors.isEmpty() ? 0 : 1;
}
