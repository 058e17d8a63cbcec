#include "captions/TLForm.h"

#include "toolkit/MessageService.h"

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
    } catch (const std::bad_alloc &) {
        m_services.messages.showError(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        m_services.messages.showError(QString::fromUtf8(error.what()));
    }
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
