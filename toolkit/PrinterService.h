#pragma once

#include <QStringList>

#include <memory>

class QPrinter;

namespace Toolkit {

/// The installed printers and the application's current printer, which is
/// the system's default until a print chooses another; that choice stays
/// current for the rest of the run.
class PrinterService
{
public:
    virtual ~PrinterService() = default;

    /// Names of the installed printers in system order.
    virtual QStringList printerNames() const = 0;
    /// Index of the system's default printer in printerNames(), or -1.
    virtual int defaultPrinterIndex() const = 0;
    /// A printer for the named queue, or nullptr when it cannot be opened.
    virtual std::unique_ptr<QPrinter> openPrinter(const QString &name) = 0;

    /// Index of the current printer in printerNames().
    /// @throws UserError "There is no default printer currently selected"
    int currentIndex() const;
    void setCurrentIndex(int index) { m_current = index; }

private:
    int m_current = -1; ///< -1: the system's default
};

/// The printers the system's print service (CUPS) knows.
class QtPrinterService : public PrinterService
{
public:
    QStringList printerNames() const override;
    int defaultPrinterIndex() const override;
    std::unique_ptr<QPrinter> openPrinter(const QString &name) override;
};

} // namespace Toolkit
