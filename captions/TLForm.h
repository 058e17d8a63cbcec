#pragma once

#include "captions/Catalogue.h"
#include "toolkit/Services.h"

#include <QWidget>

class QAbstractButton;

#include <functional>

namespace Captions {

/// The base of every window: its title and the captions of its labels and
/// buttons come from the caption catalogue when it is built and go back to
/// the catalogue when it is destroyed. Windows derive from Designed<Design>,
/// which builds the components before the captions are applied; TLForm
/// cannot be derived from otherwise, so no window can skip its captions.
class TLForm : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TLForm TForm TCustomForm TScrollingWinControl TWinControl TControl "
                            "TComponent TPersistent TObject")
public:
    /// Stores the captions (storeCaptions) while every component still
    /// exists. A failure is shown through the error display; destruction
    /// goes on.
    ~TLForm() override;

    Toolkit::Services &services() const { return m_services; }

    /// Runs a command of the window. An error it raises is shown by the
    /// application's error display and goes no further: the window goes on.
    void runCommand(const std::function<void()> &command);

    /// Makes a click on `button` run `command` through runCommand.
    void connectCommand(QAbstractButton *button, std::function<void()> command);

private:
    template <class Design>
    friend class Designed;

    TLForm(const QString &name, Toolkit::Services &services, QWidget *parent);
    void captionsApplied() { m_captionsApplied = true; }

    Toolkit::Services &m_services;
    bool m_captionsApplied = false;
};

/// A window whose components are made by `Design`: a type constructed from
/// the window (Design(TLForm &window)) that creates the components, named,
/// with their design captions, as children of the window in creation order.
/// The captions are applied after the design and before the derived window's
/// own construction code.
template <class Design>
class Designed : public TLForm
{
protected:
    Designed(const QString &name, Toolkit::Services &services, QWidget *parent = nullptr)
        : TLForm(name, services, parent)
        , m_ui(static_cast<TLForm &>(*this))
    {
        applyCaptions(*this);
        captionsApplied();
    }

    Design m_ui;
};

} // namespace Captions
