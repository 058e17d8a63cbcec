#pragma once

#include "toolkit/MessageService.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace TestSupport {

/// Records what the message boxes would show instead of showing them.
class RecordingMessages : public Toolkit::MessageService
{
public:
    QStringList errors;   ///< texts of the error display, full stop added
    QStringList messages; ///< texts of plain message boxes
    QStringList titles;   ///< titles of both, in order

protected:
    void displayError(const QString &title, const QString &text) override
    {
        titles << title;
        errors << text;
    }
    void displayMessage(const QString &title, const QString &text) override
    {
        titles << title;
        messages << text;
    }
};

} // namespace TestSupport
