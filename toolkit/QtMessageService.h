#pragma once

#include "toolkit/MessageService.h"

namespace Toolkit {

/// Message boxes on the screen. Once the application's event loop has ended
/// (reportToStandardError), errors go to standard error instead.
class QtMessageService : public MessageService
{
public:
    void reportToStandardError() { m_toStandardError = true; }

protected:
    void displayError(const QString &title, const QString &text) override;
    void displayMessage(const QString &title, const QString &text) override;

private:
    bool m_toStandardError = false;
};

} // namespace Toolkit
