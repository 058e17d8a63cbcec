#pragma once

#include <QStringList>

#include <memory>

class QPrinter;

namespace Toolkit {

/// The installed printers and the application's current printer, which is
/// the system's default until a print chooses another; that choice stays
/// current for the rest of the run. The current printer is kept by its queue
/// name: queues that come and go while the program runs never turn a choice
/// into another printer.
class PrinterService
{
public:
    virtual ~PrinterService() = default;

    /// Names of the installed printers in system order, as the system lists
    /// them now.
    virtual QStringList printerNames() const = 0;
    /// Index of the system's default printer in printerNames(), or -1.
    virtual int defaultPrinterIndex() const = 0;
    /// A printer for the named queue, or nullptr when no such queue exists
    /// (any more) or it cannot be opened.
    virtual std::unique_ptr<QPrinter> openPrinter(const QString &name) = 0;

    /// The current printer's queue name: the one chosen last, else the
    /// system's default (else the first printer).
    /// @throws Base::UserError "There is no default printer currently selected"
    ///         when no printer is installed and none was chosen
    QString currentName() const;
    /// The queue a print goes to: the one chosen last, else the system's
    /// default as it is now; empty when there is neither (then no printer
    /// opens: a default queue that has gone is never replaced by another).
    QString printName() const;
    /// Makes the named queue the current printer for the rest of the run.
    void setCurrentName(const QString &name) { m_current = name; }

private:
    QString m_current; ///< empty: the system's default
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
