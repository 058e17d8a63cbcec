#include "print/TPrintPreviewForm.h"

#include "toolkit/MessageService.h"
#include "toolkit/PrinterService.h"
#include "toolkit/StrToInt.h"

#include <QKeyEvent>
#include <QPrinter>

namespace Print {

TPrintPreviewForm::TPrintPreviewForm(Toolkit::Services &services, QWidget *owner)
    : Designed(QStringLiteral("PrintPreviewForm"), services, owner)
{
    m_ui.GmPreview1->clear();
    m_ui.GmPreview1->setMargins(5, 5, 5, 5);

    const int current = services.printers.currentIndex(); // throws without printers
    m_ui.printer->addItems(services.printers.printerNames());
    m_ui.printer->insertItem(0, QStringLiteral("Default Printer"));
    m_ui.printer->setCurrentIndex(current + 1);

    connectCommand(m_ui.uFirst, [this] { uFirstClick(); });
    connectCommand(m_ui.uPrevious, [this] { uPreviousClick(); });
    connectCommand(m_ui.uNext, [this] { uNextClick(); });
    connectCommand(m_ui.uLast, [this] { uLastClick(); });
    connectCommand(m_ui.zoomIn, [this] { zoomInClick(); });
    connectCommand(m_ui.zoomOut, [this] { zoomOutClick(); });
    connectCommand(m_ui.printButton, [this] { printButtonClick(); });
    connect(m_ui.Button1, &QAbstractButton::clicked, this, &QWidget::close);
    m_ui.fromPage->installEventFilter(this);
}

void TPrintPreviewForm::showEvent(QShowEvent *event)
{
    Designed::showEvent(event);
    FormShow();
    m_ui.fromPage->setFocus();
}

void TPrintPreviewForm::FormShow()
{
    m_ui.statusPanel0->setText(QStringLiteral("Total Page: %1").arg(preview().pageCount()));
    m_ui.toPage->setText(QString::number(preview().pageCount()));
    uFirstClick();
}

void TPrintPreviewForm::showCurrentPage()
{
    m_ui.statusPanel1->setText(QStringLiteral("Page: %1").arg(preview().currentPage()));
}

void TPrintPreviewForm::enableNavigation()
{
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
    preview().setZoom(preview().zoom() + preview().zoomStep());
}

void TPrintPreviewForm::zoomOutClick()
{
    if (preview().zoom() > preview().zoomStep())
        preview().setZoom(preview().zoom() - preview().zoomStep());
}

bool TPrintPreviewForm::fromPageKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    int page;
    try {
        page = Toolkit::strToInt(m_ui.fromPage->text().toStdString());
    } catch (const std::exception &) {
        return true; // not a number: nothing happens
    }
    if (page < 1) {
        services().messages.showMessage(QStringLiteral("Page cannot be negative."));
    } else if (page > preview().pageCount()) {
        services().messages.showMessage(QStringLiteral("Page exceeded."));
    } else {
        preview().setCurrentPage(page);
        showCurrentPage();
    }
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
    if (m_ui.printer->currentIndex() > 0)
        printers.setCurrentIndex(m_ui.printer->currentIndex() - 1);
    const int to = Toolkit::strToInt(m_ui.toPage->text().toStdString());
    const int from = Toolkit::strToInt(m_ui.fromPage->text().toStdString());
    const QString name = printers.printerNames().value(printers.currentIndex());
    std::unique_ptr<QPrinter> printer = printers.openPrinter(name);
    preview().print(printer.get(), from, to);
}

} // namespace Print
