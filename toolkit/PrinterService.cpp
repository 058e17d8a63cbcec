/*
 * The base class resolves which printer queue to use: a queue chosen with setCurrentName, else the
 * system default, with different fallbacks in currentName and printName. The Qt subclass reads
 * installed printers and the default from QPrinterInfo, and opens queues by name.
 */
#include "toolkit/PrinterService.h"

#include "base/UserError.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Toolkit {

QString PrinterService::currentName() const
{
    // A non-empty m_current is a choice made during the run, and it wins even if that queue has
    // since gone.
    if (!m_current.isEmpty())
        return m_current;
    const QStringList names = printerNames();
    if (names.isEmpty())
        throw Base::UserError("There is no default printer currently selected");
    const int fallback = defaultPrinterIndex();
    // For example, with three printers and no default (index -1), the first printer's name is
    // given.
    return names.value(fallback >= 0 && fallback < names.size() ? fallback : 0);
}

QString PrinterService::printName() const
{
    if (!m_current.isEmpty())
        return m_current;
    const int index = defaultPrinterIndex();
    const QStringList names = printerNames();
    // Unlike currentName there is no fallback to the first printer, so a vanished default gives an
    // empty name.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QStringList QtPrinterService::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

int QtPrinterService::defaultPrinterIndex() const
{
    // indexOf gives -1 when the default name is not among the listed printers, including when
    // there is no default.
    return int(printerNames().indexOf(QPrinterInfo::defaultPrinterName()));
}

std::unique_ptr<QPrinter> QtPrinterService::openPrinter(const QString &name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A queue that QPrinterInfo knows can still give an unusable printer; this also yields
    // nullptr.
    if (!printer->isValid())
        return nullptr;
    return printer;
}

} // namespace Toolkit
