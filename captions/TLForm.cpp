#include "captions/TLForm.h"

#include "toolkit/MessageService.h"

#include <QAbstractButton>

namespace Captions {

TLForm::TLForm(const QString &name, Toolkit::Services &services, QWidget *parent)
    : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags())
    , m_services(services)
{
    setObjectName(name);
}

void TLForm::runCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        m_services.messages.showError(Toolkit::MessageService::messageOf(error));
    }
}

void TLForm::connectCommand(QAbstractButton *button, std::function<void()> command)
{
    connect(button, &QAbstractButton::clicked, this,
            [this, command = std::move(command)] { runCommand(command); });
}

TLForm::~TLForm()
{
    if (!m_captionsApplied)
        return;
    try {
        storeCaptions(*this);
    } catch (const std::exception &error) {
        m_services.messages.showError(QString::fromUtf8(error.what()));
    }
}

} // namespace Captions
