/*
 * Qt versions of the save dialog, the clipboard with image dragging, and shell opening. Also a
 * helper that runs any window as a modal loop. The drag builds its data with pictureMimeData,
 * writing a PNG into a temporary folder that the clipboard service keeps between drags.
 */
#include "toolkit/QtServices.h"

#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QMimeData>
#include <QTemporaryDir>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

namespace Toolkit {

std::optional<QString> QtFileDialogService::getSaveFileName(const Request &request)
{
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(request);
    // A rejected dialog and an accepted one with no selection both count as cancelling.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

QString suffixOfFilter(const QString &filter)
{
    // "Bitmap (*.bmp)" gives "bmp"; a filter of several or no patterns, none.
    const qsizetype open = filter.lastIndexOf(QLatin1String("(*."));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    const QString suffix = filter.mid(open + 3, close - open - 3);
    // Example: "Images (*.png *.bmp)" gives the text "png *.bmp", which contains a space, so no
    // suffix is given.
    if (suffix.isEmpty() || suffix.contains(QLatin1Char(' ')) || suffix.contains(QLatin1Char('*')))
        return {};
    return suffix;
}

std::unique_ptr<QFileDialog> QtFileDialogService::makeSaveDialog(const Request &request)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(request.filter.split(QStringLiteral(";;")));
    dialog->setDefaultSuffix(request.defaultSuffix);
    // Overwrite is not asked about here, as FileDialogService promises no question for an existing
    // file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    // A bare name typed with "Bitmap" chosen becomes a .bmp file.
    QFileDialog *raw = dialog.get();
    // The dialog itself is the context object, so the connection ends with the dialog and raw is
    // never used after it is deleted.
    QObject::connect(raw, &QFileDialog::filterSelected, raw, [raw](const QString &filter) {
        const QString suffix = suffixOfFilter(filter);
        if (!suffix.isEmpty())
            raw->setDefaultSuffix(suffix);
    });
    return dialog;
}

QtClipboardService::QtClipboardService() = default;
QtClipboardService::~QtClipboardService() = default;

void QtClipboardService::setImage(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

static QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QMimeData *pictureMimeData(const QImage &image, const QString &folder)
{
    // The caller owns the returned object; startDrag hands it to QDrag.
    auto *data = new QMimeData;
    data->setImageData(image);
    const QByteArray png = encoded(image, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/bmp"), encoded(image, "BMP"));
    QFile file(QDir(folder).filePath(QStringLiteral("QR Code.png")));
    // Checking folder first keeps an empty folder from writing into the working folder, which
    // QDir("") would name. The URL is offered only when every byte is written and flushed, and
    // each drag truncates the same file.
    if (!folder.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(png) == png.size() && file.flush())
        data->setUrls({QUrl::fromLocalFile(file.fileName())});
    return data;
}

void QtClipboardService::startDrag(const QImage &image, QWidget &source)
{
    if (image.isNull())
        return;
    // The folder is made on first use and made again if it is no longer valid. If it still fails,
    // an empty path means no file is offered.
    if (!m_dragFolder || !m_dragFolder->isValid())
        m_dragFolder = std::make_unique<QTemporaryDir>();
    auto *drag = new QDrag(&source);
    drag->setMimeData(pictureMimeData(image, m_dragFolder->isValid() ? m_dragFolder->path()
                                                                      : QString()));
    // A thumbnail under the pointer, not the whole picture.
    drag->setPixmap(QPixmap::fromImage(image).scaled(64, 64, Qt::KeepAspectRatio));
    // exec blocks until the drop or cancel.
    drag->exec(Qt::CopyAction);
}

namespace {

// Ends a modal loop when its window is hidden for good: not when it is only
// minimised, which hides it spontaneously but leaves it visible to Qt.
class EndOnHide : public QObject
{
public:
    explicit EndOnHide(QEventLoop &loop)
        : m_loop(loop)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A minimised window keeps isVisible() true, so only a real hide or close ends the loop.
        if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
            m_loop.quit();
        // The event is never consumed; the window still gets its hide event.
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void runModal(QWidget &window)
{
    QEventLoop loop;
    EndOnHide endOnHide(loop);
    window.installEventFilter(&endOnHide);
    // A window deleted while open ends the loop too, and the guard then tells the code below not
    // to touch it.
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    const QPointer<QWidget> guard(&window);
    window.setWindowModality(Qt::ApplicationModal);
    window.showMaximized();
    // A window already closed or deleted by the time it is shown would leave the loop waiting
    // forever, so the loop is skipped.
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&endOnHide);
}

void QtShellService::open(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Toolkit
