#include "toolkit/QtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>

namespace Toolkit {

std::optional<QString> QtFileDialogService::getSaveFileName(const Request &request)
{
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(request);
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
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    // A bare name typed with "Bitmap" chosen becomes a .bmp file.
    QFileDialog *raw = dialog.get();
    QObject::connect(raw, &QFileDialog::filterSelected, raw, [raw](const QString &filter) {
        const QString suffix = suffixOfFilter(filter);
        if (!suffix.isEmpty())
            raw->setDefaultSuffix(suffix);
    });
    return dialog;
}

void QtClipboardService::setImage(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

void QtShellService::open(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Toolkit
