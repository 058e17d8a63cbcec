/*
 * Drives the print preview window. The constructor fills the printer list and wires each button to
 * its handler, and the first show sets the range end to the last page and goes to page 1. Each
 * page move changes the preview's current page, then sets which arrow buttons are enabled and
 * updates the "Page:" panel. Enter in fromPage is caught by an event filter and jumps to the typed
 * page. Print picks the chosen queue, warns once when a page in the range cuts its picture, and
 * hands the range to the preview.
 */
#include "print/TPrintPreviewForm.h"

#include "base/StrToInt.h"
#include "toolkit/MessageService.h"
#include "toolkit/PrinterService.h"

#include <QKeyEvent>
#include <QPrinter>

namespace Print {

TPrintPreviewForm::TPrintPreviewForm(Toolkit::Services &services, QWidget *owner)
    : Designed(QStringLiteral("PrintPreviewForm"), services, owner)
{
    m_ui.GmPreview1->clear();
    m_ui.GmPreview1->setMargins(5, 5, 5, 5);

    // The list holds the queues installed now; each item names the queue it
    // prints on, whatever the system adds or removes later.
    const QStringList names = services.printers.printerNames();
    // The form is never built with an empty list: this throws before any item is added.
    if (names.isEmpty())
        throw Base::UserError("There is no default printer currently selected");
    m_ui.printer->addItems(names);
    // "Default Printer" takes index 0, so names[n] sits at index n + 1.
    m_ui.printer->insertItem(0, QStringLiteral("Default Printer"));
    // If the current name is third in names, its index 2 becomes 3. If it is not listed, indexOf
    // gives -1, which becomes 0 and selects "Default Printer".
    m_ui.printer->setCurrentIndex(int(names.indexOf(services.printers.currentName())) + 1);
    m_ui.placeCaptions();

    connectCommand(m_ui.uFirst, [this] { uFirstClick(); });
    connectCommand(m_ui.uPrevious, [this] { uPreviousClick(); });
    connectCommand(m_ui.uNext, [this] { uNextClick(); });
    connectCommand(m_ui.uLast, [this] { uLastClick(); });
    connectCommand(m_ui.zoomIn, [this] { zoomInClick(); });
    connectCommand(m_ui.zoomOut, [this] { zoomOutClick(); });
    connectCommand(m_ui.printButton, [this] { printButtonClick(); });
    // Esc reaches this same path through keyPressEvent, which clicks Button1.
    connect(m_ui.Button1, &QAbstractButton::clicked, this, &QWidget::close);
    // The form sees fromPage's key presses before the edit does, through eventFilter.
    m_ui.fromPage->installEventFilter(this);
}

void TPrintPreviewForm::showEvent(QShowEvent *event)
{
    Designed::showEvent(event);
    // Shown by the Print command once; restoring a minimised window shows it
    // again, and that must not reset the page or the range.
    if (m_shown)
        return;
    m_shown = true;
    // The focus and selection come after FormShow, so typing at once replaces the page number.
    FormShow();
    m_ui.fromPage->setFocus();
    m_ui.fromPage->selectAll();
}

void TPrintPreviewForm::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc closes the window; Esc with any modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_ui.Button1->click();
        return;
    }
    Designed::keyPressEvent(event);
}

void TPrintPreviewForm::FormShow()
{
    m_ui.statusPanel0->setText(QStringLiteral("Total Page: %1").arg(preview().pageCount()));
    m_ui.toPage->setText(QString::number(preview().pageCount()));
    // This also sets the navigation buttons and the "Page:" panel for page 1.
    uFirstClick();
}

void TPrintPreviewForm::showCurrentPage()
{
    m_ui.statusPanel1->setText(QStringLiteral("Page: %1").arg(preview().currentPage()));
}

void TPrintPreviewForm::enableNavigation()
{
    // With a single page, both flags are false and all four buttons are disabled. With page 3 of
    // 5, all four are enabled.
    const bool notFirst = preview().currentPage() != 1;
    const bool notLast = preview().currentPage() != preview().pageCount();
    m_ui.uFirst->setEnabled(notFirst);
    m_ui.uPrevious->setEnabled(notFirst);
    m_ui.uNext->setEnabled(notLast);
    m_ui.uLast->setEnabled(notLast);
}

void TPrintPreviewForm::uFirstClick()
{
    preview().firstPage();
    // From the first page only forward moves make sense.
    m_ui.uFirst->setEnabled(false);
    m_ui.uPrevious->setEnabled(false);
    const bool notLast = preview().currentPage() != preview().pageCount();
    m_ui.uNext->setEnabled(notLast);
    m_ui.uLast->setEnabled(notLast);
    showCurrentPage();
}

void TPrintPreviewForm::uPreviousClick()
{
    preview().previousPage();
    enableNavigation();
    showCurrentPage();
}

void TPrintPreviewForm::uNextClick()
{
    preview().nextPage();
    enableNavigation();
    showCurrentPage();
}

void TPrintPreviewForm::uLastClick()
{
    preview().lastPage();
    const bool notFirst = preview().currentPage() != 1;
    m_ui.uFirst->setEnabled(notFirst);
    m_ui.uPrevious->setEnabled(notFirst);
    m_ui.uNext->setEnabled(false);
    m_ui.uLast->setEnabled(false);
    showCurrentPage();
}

void TPrintPreviewForm::zoomInClick()
{
    // No upper bound is checked here.
    preview().setZoom(preview().zoom() + preview().zoomStep());
}

void TPrintPreviewForm::zoomOutClick()
{
    // Zoom only goes down while a whole step stays above zero. With a step of 10, zoom 30 becomes
    // 20, but zoom 10 stays 10.
    if (preview().zoom() > preview().zoomStep())
        preview().setZoom(preview().zoom() - preview().zoomStep());
}

bool TPrintPreviewForm::fromPageKeyPress(int key)
{
    // Other keys return false so the edit still receives them, digits included.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    int page;
    try {
        page = Base::strToInt(m_ui.fromPage->text().toStdString());
    } catch (const std::exception &) {
        // Enter is consumed even then, so the edit does not act on it.
        return true; // not a number: nothing happens
    }
    // Zero also gets this message.
    if (page < 1) {
        services().messages.showMessage(QStringLiteral("Page cannot be negative."));
    } else if (page > preview().pageCount()) {
        services().messages.showMessage(QStringLiteral("Page exceeded."));
    } else {
        preview().setCurrentPage(page);
        showCurrentPage();
    }
    // After a move or a message, the text is selected again so the next number replaces it.
    m_ui.fromPage->selectAll();
    m_ui.fromPage->setFocus();
    return true;
}

bool TPrintPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui.fromPage && event->type() == QEvent::KeyPress)
        return fromPageKeyPress(static_cast<QKeyEvent *>(event)->key());
    return Designed::eventFilter(watched, event);
}

void TPrintPreviewForm::printButtonClick()
{
    Toolkit::PrinterService &printers = services().printers;
    // Index 0, "Default Printer", leaves the service's current name as it is.
    if (m_ui.printer->currentIndex() > 0)
        printers.setCurrentName(m_ui.printer->currentText());
    const int to = Base::strToInt(m_ui.toPage->text().toStdString());
    const int from = Base::strToInt(m_ui.fromPage->text().toStdString());
    // A queue removed since the list was made opens no printer, the default
    // one too: the preview then says so and prints nothing, never on another
    // queue.
    const QString queue = printers.printName();
    // With no queue name, a null printer goes to print.
    std::unique_ptr<QPrinter> printer = queue.isEmpty() ? nullptr : printers.openPrinter(queue);
    if (printer && !m_cutNoticeShown) {
        bool cut = false;
        // The range may be given in either order and is clamped to the pages. For from 7, to 3 and
        // 5 pages, pages 3 to 5 are checked, stopping at the first page that cuts.
        for (int page = std::max(1, std::min(from, to));
             page <= std::min(preview().pageCount(), std::max(from, to)) && !cut; ++page)
            cut = preview().cutsPicture(page);
        if (cut) {
            // The flag is set before the message, so later prints stay silent until
            // setCutNoticeShown clears it.
            m_cutNoticeShown = true;
            services().messages.showMessage(
                QStringLiteral("The picture does not fit on the paper; it is printed cut."));
        }
    }
    preview().print(printer.get(), from, to);
}

} // namespace Print
