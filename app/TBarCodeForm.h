#pragma once

#include "app/BarCodeDesign.h"
#include "base/SettingsRecord.h"
#include "base/UserError.h"
#include "captions/TLForm.h"
#include "symbol/RgbImage.h"

#include <QImage>

#include <memory>

namespace App {

/// Raised when the encoder makes no symbol (empty text, text too long, scale
/// out of range). At start-up it is shown and the window opens all the same.
class PreviewFailure : public Base::UserError
{
public:
    using Base::UserError::UserError;
};

/// The main window: the text editor, the scale, the preview image and the
/// commands Preview, Save, Copy, Help, Print and Exit.
class TBarCodeForm : public Captions::Designed<BarCodeDesign>
{
    Q_OBJECT
public:
    /// Builds the window, applies its captions, loads the settings file and
    /// runs Preview once. A Preview failure is shown when the window is first
    /// shown; the window opens with the focus in the editor, its text selected.
    /// @throws Base::UserError for errors other than PreviewFailure
    explicit TBarCodeForm(Toolkit::Services &services);

    /// The preview image: what Save, Copy and Print use.
    const Symbol::RgbImage &previewImage() const;
    const Base::SettingsRecord &settings() const { return m_settings; }

    /// Renders the editor's text at the scale box's scale into the preview
    /// image and remembers the scale.
    /// @throws PreviewFailure, Base::UserError (scale text)
    void previewButtonClick();
    /// Saves the preview image under a name chosen in the file dialog.
    void saveButtonClick();
    /// Preview, then the preview image onto the clipboard.
    void copyButtonClick();
    /// Opens "Tesmar.htm" of the working directory with the desktop's handler,
    /// or when there is none, the installed page.
    void helpButtonClick();
    /// Shows the preview image in the print preview window.
    void printButtonClick();
    void exitButtonClick();
    /// Closing: saves the settings and hides the window.
    void FormClose();

    /// Drags the preview image out (the picture control asks for it).
    void imageDrag();

protected:
    void closeEvent(QCloseEvent *event) override;
    /// Shows an error of the first Preview once the window is on the screen.
    void showEvent(QShowEvent *event) override;

private:
    /// Tells a screen reader what the picture holds now.
    void describePicture();

    QString m_startupError; ///< the first Preview's failure, not yet shown
    Base::SettingsRecord m_settings;
    std::shared_ptr<const Symbol::RgbImage> m_picture;
    std::u16string m_pictureText; ///< what m_picture shows, at m_pictureScale
    int m_pictureScale = 0;
    qint64 m_cutNoticeFor = 0; ///< the picture the print window said is printed cut
    QImage m_view; ///< the picture control's, the clipboard's and the print window's view of it
};

/// Where the help page is installed for a program at `executablePath`:
/// share/doc/orvane-qr/Tesmar.htm two folders up from lib/orvane-qr/.
QString installedHelpPage(const QString &executablePath);

/// What a screen reader hears of a preview image `width` x `height` pixels at
/// `scale` pixels a module: "Version 7, 45 × 45 modules, 360 × 360 pixels",
/// or "No picture yet" without one.
QString pictureDescription(int width, int height, int scale);

/// The editor's text as the encoder gets it: lines separated by CR LF.
std::u16string editorText(const QPlainTextEdit &editor);

} // namespace App
