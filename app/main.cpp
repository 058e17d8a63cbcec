// orvane-qr: the desktop program.

#include "app/DisplayCheck.h"
#include "app/TBarCodeForm.h"
#include "captions/Catalogue.h"
#include "toolkit/PrinterService.h"
#include "toolkit/QtMessageService.h"
#include "toolkit/QtServices.h"
#include "toolkit/QtTranslations.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // Qt aborts when the platform it asks for cannot start: what can be
    // known beforehand is said plainly instead.
    const App::DisplayChoice display =
        App::chooseDisplay([](const char *name) { return qgetenv(name); },
                           App::hasWaylandPlugin(App::platformPluginFolders()));
    // The program ends with status 1 before Qt starts, so Qt never aborts.
    if (!display.problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(display.problem));
        return 1;
    }
    if (!display.note.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(display.note));
    // Must come before the QApplication is built, because Qt reads QT_QPA_PLATFORM when the
    // application object is constructed.
    if (!display.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", display.platform);
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane-qr"));
    // Qt's own translations are installed for the system locale.
    Toolkit::installQtTranslations(QLocale(), Toolkit::qtTranslationsFolder());

    Toolkit::QtMessageService messages;
    Toolkit::QtFileDialogService fileDialog;
    Toolkit::QtClipboardService clipboard;
    Toolkit::QtShellService shell;
    Toolkit::QtPrinterService printers;
    // Gathers the services declared just above, the modal runner, the catalogue path and the
    // installed help page into one bundle for the windows.
    Toolkit::Services services{messages, fileDialog, clipboard, shell, printers,
                               Toolkit::runModal,
                               Captions::defaultCatalogPath(),
                               App::installedHelpPage(QCoreApplication::applicationFilePath())};

    std::unique_ptr<App::TBarCodeForm> form;
    try {
        // Any exception from building the window, such as a bad scale in the settings, is shown
        // and ends the program with status 1.
        form = std::make_unique<App::TBarCodeForm>(services);
    } catch (const std::exception &error) {
        messages.showError(Toolkit::MessageService::messageOf(error));
        return 1;
    }
    form->showMaximized();
    const int result = QApplication::exec();
    // The loop has ended: a failure to store the captions goes to standard error.
    messages.reportToStandardError();
    // The window is destroyed here, while the application and the services still exist.
    form.reset();
    return result;
}
