#pragma once

#include <QString>

#include <exception>

namespace Toolkit {

/// The application's message boxes. Windows get it through Services, so that
/// tests can put a recorder in its place.
class MessageService
{
public:
    virtual ~MessageService() = default;

    /// The application's error display: the message with a full stop added
    /// when it does not end in one, an error icon and OK, titled with the
    /// application title.
    void showError(const QString &message);

    /// A plain message box with OK, titled with the application title.
    void showMessage(const QString &text) { displayMessage(applicationTitle(), text); }

    /// The executable's base name, every letter after the first in lower case.
    static QString applicationTitle();

    /// The text the error display shows for a message.
    static QString errorText(const QString &message);

    /// The message of an error caught by a command or at start-up: its what(),
    /// or "Out of memory" when an allocation failed.
    static QString messageOf(const std::exception &error);

protected:
    virtual void displayError(const QString &title, const QString &text) = 0;
    virtual void displayMessage(const QString &title, const QString &text) = 0;
};

} // namespace Toolkit
