#pragma once

#include "captions/TLForm.h"
#include "print/PrintPreviewDesign.h"

namespace Print {

/// The print preview window: pages through and zooms the preview, picks a
/// printer and a page range, prints. Built for one Print command.
class TPrintPreviewForm : public Captions::Designed<PrintPreviewDesign>
{
    Q_OBJECT
public:
    /// Clears the preview, sets 5 mm margins and lists the printers, the
    /// application's current one preselected (by its queue name).
    /// @throws Base::UserError "There is no default printer currently selected"
    TPrintPreviewForm(Toolkit::Services &services, QWidget *owner);

    Toolkit::GmPreview &preview() { return *m_ui.GmPreview1; }

    void FormShow();
    void uFirstClick();
    void uPreviousClick();
    void uNextClick();
    void uLastClick();
    void zoomInClick();
    void zoomOutClick();
    /// Enter in fromPage: goes to that page. Returns true when the key was
    /// consumed.
    bool fromPageKeyPress(int key);
    void printButtonClick();

    /// Whether "The picture does not fit on the paper; it is printed cut." has
    /// been said for the picture shown: it is said once, at the first Print
    /// of a picture that runs past the paper.
    bool cutNoticeShown() const { return m_cutNoticeShown; }
    void setCutNoticeShown(bool shown) { m_cutNoticeShown = shown; }

protected:
    void showEvent(QShowEvent *event) override;
    /// Esc closes the window, as Button1 does.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentPage();
    void enableNavigation();

    bool m_shown = false;
    bool m_cutNoticeShown = false;
};

} // namespace Print
