#pragma once

#include <QPushButton>

namespace Toolkit {

/// The gradient push button of the main window's commands: a warm
/// yellow-orange face that brightens under the mouse, a 16 x 16 glyph left of
/// the caption with 4 px between them, caption in Times New Roman 16 px in a
/// dark brown of the scheme's own, readable whatever the desktop's colours.
/// Return or Enter runs a focused button's command, as Space does.
class XiButton : public QPushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TXiButton TCustomControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    explicit XiButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_hot = false; ///< the mouse is over the button (hot tracking)
};

} // namespace Toolkit
