#pragma once

#include "toolkit/CaptionLayout.h"

#include <QPushButton>

namespace Toolkit {

/// The gradient push button of the main window's commands: a warm
/// yellow-orange face that brightens under the mouse, a 16 x 16 glyph left of
/// the caption with 4 px between them, caption in Times New Roman 16 px in a
/// dark brown of the scheme's own, readable whatever the desktop's colours.
/// Return or Enter runs a focused button's command, as Space does. A caption
/// too wide for one line goes on two, then smaller (see layoutCaption); the
/// focus shows as a 2 px outline in the caption's ink.
class XiButton : public QPushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TXiButton TCustomControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    explicit XiButton(QWidget *parent = nullptr);

    /// The room of the glyph and the caption: the face inside its border and
    /// focus outline.
    QRect captionFace() const { return rect().adjusted(3, 2, -3, -2); }
    ButtonCaption caption() const { return buttonCaption(*this, captionFace(), 4); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_hot = false; ///< the mouse is over the button (hot tracking)
};

} // namespace Toolkit
