#pragma once

#include <QPushButton>

namespace Toolkit {

/// The gradient push button of the main window's commands.
class XiButton : public QPushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TXiButton TCustomControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using QPushButton::QPushButton;
};

} // namespace Toolkit
