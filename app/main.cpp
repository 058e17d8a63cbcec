// orvane-qr: the desktop program.

#include "app/TBarCodeForm.h"
#include "captions/Catalogue.h"
#include "toolkit/PrinterService.h"
#include "toolkit/QtMessageService.h"
#include "toolkit/QtServices.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("orvane-qr: no display to show the window on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane-qr"));

    Toolkit::QtMessageService messages;
    Toolkit::QtFileDialogService fileDialog;
    Toolkit::QtClipboardService clipboard;
    Toolkit::QtShellService shell;
    Toolkit::QtPrinterService printers;
    const auto runModal = [](QWidget &window) {
        QPointer<QWidget> guard(&window);
        window.setWindowModality(Qt::ApplicationModal);
        window.showMaximized();
        while (guard && guard->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    Toolkit::Services services{messages, fileDialog, clipboard, shell, printers, runModal,
                               Captions::defaultCatalogPath(),
                               App::installedHelpPage(QCoreApplication::applicationFilePath())};

    std::unique_ptr<App::TBarCodeForm> form;
    try {
        form = std::make_unique<App::TBarCodeForm>(services);
    } catch (const std::exception &error) {
        messages.showError(Toolkit::MessageService::messageOf(error));
        return 1;
    }
    form->showMaximized();
    const int result = QApplication::exec();
    // The loop has ended: a failure to store the captions goes to standard error.
    messages.reportToStandardError();
    form.reset();
    return result;
}
