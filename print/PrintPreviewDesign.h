#pragma once

#include "toolkit/Controls.h"
#include "toolkit/GmPreview.h"

class QLabel;
class QScrollArea;

namespace Captions {
class TLForm;
}

namespace Print {

/// The print preview window's components in design order: the top strip
/// with navigation, zoom, printer and page range, the Print and Close
/// buttons at its right end, the status bar and the preview.
struct PrintPreviewDesign
{
    explicit PrintPreviewDesign(Captions::TLForm &form);

    /// Places the printer list and the page range around the labels as their
    /// captions are now, and sizes the scrolling part of the strip to what it
    /// holds.
    void placeCaptions();

    /// The part of the top strip left of Panel1, which scrolls sideways when
    /// the window is narrower than it, so that Panel1 never leaves the
    /// screen; the focus brings each control into view.
    QScrollArea *stripScroller;
    QWidget *strip; ///< what stripScroller shows: the controls in their places

    Toolkit::Panel *Panel3;
    Toolkit::Label *Label11;
    Toolkit::Label *Label1;
    Toolkit::Label *Label2;
    Toolkit::BitmapButton *zoomOut;
    Toolkit::BitmapButton *zoomIn;
    Toolkit::BitmapButton *uFirst;
    Toolkit::BitmapButton *uPrevious;
    Toolkit::BitmapButton *uNext;
    Toolkit::BitmapButton *uLast;
    Toolkit::ComboBox *printer;
    Toolkit::Edit *fromPage;
    Toolkit::Edit *toPage;
    Toolkit::Panel *Panel1;
    Toolkit::BitmapButton *Button1;
    Toolkit::BitmapButton *printButton;
    Toolkit::StatusBar *StatusBar1;
    QLabel *statusPanel0; ///< "Total Page: n", 150 px
    QLabel *statusPanel1; ///< "Page: n", 100 px
    Toolkit::GmPreview *GmPreview1;
};

} // namespace Print
