#include "captions/TLForm.h"

#include "toolkit/Accessibility.h"
#include "toolkit/MessageService.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace Captions {

namespace {

// A screen reader meets the main window as a frame and a window owned by
// another (the print preview) as a dialog, modal while it is shown so.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form)
        : QAccessibleWidget(form, form->parentWidget() ? QAccessible::Dialog
                                                       : QAccessible::Window)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal();
        return state;
    }
};

QAccessibleInterface *formInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("Captions::TLForm"))
        return new FormAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TLForm::TLForm(const QString &name, Toolkit::Services &services, QWidget *parent)
    : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags())
    , m_services(services)
{
    static const bool accessible = (QAccessible::installFactory(formInterface), true);
    (void)accessible;
    Toolkit::installAccessibility();
    setObjectName(name);
    // The windows keep their designed places in every language; Qt's own
    // dialogs follow a right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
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
