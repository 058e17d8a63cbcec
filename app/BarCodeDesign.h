#pragma once

#include "toolkit/Controls.h"
#include "toolkit/ImageControl.h"
#include "toolkit/SaveDialog.h"
#include "toolkit/XiButton.h"

namespace Captions {
class TLForm;
}

namespace App {

/// The main window's components, created in the window's design order (which
/// is also the order of their captions in the catalogue) and placed as the
/// window shows them: the editor on the left, the picture on grey at the
/// right, two strips of command buttons at the bottom.
struct BarCodeDesign
{
    explicit BarCodeDesign(Captions::TLForm &form);

    /// Makes room for the labels' captions as they are now (the catalogue's).
    void placeCaptions();

    Toolkit::StatusBar *StatusBar2;
    Toolkit::Panel *Panel1;
    Toolkit::ImageControl *image;
    Toolkit::Panel *Panel2;
    Toolkit::XiButton *saveButton;
    Toolkit::XiButton *helpButton;
    Toolkit::XiButton *exitButton;
    Toolkit::XiButton *copyButton;
    Toolkit::XiButton *printButton;
    Toolkit::Panel *Panel3;
    Toolkit::XiButton *previewButton;
    Toolkit::Panel *Panel4;
    Toolkit::Memo *value;
    Toolkit::Panel *Panel5;
    Toolkit::Label *Label7;
    Toolkit::Label *Label1;
    Toolkit::Edit *scale;
    Toolkit::SaveDialog *SaveDialog1;
};

} // namespace App
