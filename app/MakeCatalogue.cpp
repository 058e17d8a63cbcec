// Writes the caption catalogue a first run of the program writes, from the
// windows themselves: both are built offscreen with the catalogue given on
// the command line and destroyed, the main window first. The build ships the
// result beside the installed program. Run: make-catalogue FILE.INI

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "toolkit/NullServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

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

    // The windows need a printer to be built; none is used.
    Toolkit::NullServices services(catalogue);
    services.printers.names = {QStringLiteral("printer")};
    auto main = std::make_unique<App::TBarCodeForm>(services.services);
    auto print = std::make_unique<Print::TPrintPreviewForm>(services.services, nullptr);
    main.reset();
    print.reset();
    for (const QString &error : services.messages.errors)
        std::fprintf(stderr, "make-catalogue: %s\n", qUtf8Printable(error));
    return QFile::exists(catalogue) && services.messages.errors.isEmpty() ? 0 : 1;
}
