#include "toolkit/PrinterService.h"

#include "toolkit/UserError.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Toolkit {

int PrinterService::currentIndex() const
{
    const int count = int(printerNames().size());
    if (count == 0)
        throw UserError("There is no default printer currently selected");
    if (m_current >= 0 && m_current < count)
        return m_current;
    const int fallback = defaultPrinterIndex();
    return fallback >= 0 && fallback < count ? fallback : 0;
}

QStringList QtPrinterService::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

int QtPrinterService::defaultPrinterIndex() const
{
    return int(printerNames().indexOf(QPrinterInfo::defaultPrinterName()));
}

std::unique_ptr<QPrinter> QtPrinterService::openPrinter(const QString &name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return nullptr;
    return printer;
}

} // namespace Toolkit
