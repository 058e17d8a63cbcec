#include "app/TBarCodeForm.h"

#include "app/SettingsFile.h"
#include "base/StrToInt.h"
#include "export/PictureFile.h"
#include "print/TPrintPreviewForm.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/SymbolRaster.h"
#include "toolkit/Accessibility.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/MessageService.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>

#include <utility>

namespace App {

namespace {

const char HelpPage[] = "Tesmar.htm";

// A QImage over the preview image's own pixels, no copy: the picture control,
// the clipboard and the print window all show the one picture, which lives
// as long as any of them holds it.
QImage viewOf(const std::shared_ptr<const Symbol::RgbImage> &picture)
{
    if (!picture || picture->isNull())
        return {};
    auto *keeper = new std::shared_ptr<const Symbol::RgbImage>(picture);
    return QImage(picture->pixels.data(), picture->width, picture->height,
                  qsizetype(picture->rowBytes()), QImage::Format_RGB888,
                  [](void *held) { delete static_cast<std::shared_ptr<const Symbol::RgbImage> *>(held); },
                  keeper);
}

} // namespace

QString pictureDescription(int width, int height, int scale)
{
    if (width <= 0 || height <= 0 || scale <= 0)
        return QStringLiteral("No picture yet");
    // The picture has no quiet zone: its width is the symbol's, and a
    // version n symbol is 17 + 4 n modules wide.
    const int modules = width / scale;
    return QStringLiteral("Version %1, %2 \u00D7 %2 modules, %3 \u00D7 %4 pixels")
        .arg((modules - 17) / 4)
        .arg(modules)
        .arg(width)
        .arg(height);
}

std::u16string editorText(const QPlainTextEdit &editor)
{
    // The raw text keeps every character as typed (no-break spaces too); its
    // paragraph and line separators become CR LF.
    const QString raw = editor.document()->toRawText();
    std::u16string text;
    text.reserve(std::size_t(raw.size()) + 16);
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text += u"\r\n";
        else
            text += char16_t(c.unicode());
    }
    return text;
}

TBarCodeForm::TBarCodeForm(Toolkit::Services &services)
    : Designed(QStringLiteral("BarCodeForm"), services)
{
    m_ui.placeCaptions();
    connectCommand(m_ui.previewButton, [this] { previewButtonClick(); });
    connectCommand(m_ui.saveButton, [this] { saveButtonClick(); });
    connectCommand(m_ui.copyButton, [this] { copyButtonClick(); });
    connectCommand(m_ui.helpButton, [this] { helpButtonClick(); });
    connectCommand(m_ui.printButton, [this] { printButtonClick(); });
    connectCommand(m_ui.exitButton, [this] { exitButtonClick(); });
    connect(m_ui.image, &Toolkit::ImageControl::dragStarted, this, [this] { imageDrag(); });

    loadSettings(m_settings, *m_ui.scale);
    try {
        previewButtonClick();
    } catch (const PreviewFailure &failure) {
        // No symbol for the saved settings: the window opens without one and
        // says why once it is on the screen (showEvent).
        m_startupError = QString::fromUtf8(failure.what());
        describePicture();
    }
    // A paste or the first key typed replaces the design address.
    m_ui.value->setFocus();
    m_ui.value->selectAll();
}

void TBarCodeForm::showEvent(QShowEvent *event)
{
    Designed::showEvent(event);
    if (m_startupError.isEmpty())
        return;
    // Queued, so that the message box comes once the window is up, over it.
    QTimer::singleShot(0, this, [this] {
        const QString error = std::exchange(m_startupError, QString());
        if (!error.isEmpty())
            services().messages.showError(error);
    });
}

const Symbol::RgbImage &TBarCodeForm::previewImage() const
{
    static const Symbol::RgbImage none;
    return m_picture ? *m_picture : none;
}

void TBarCodeForm::previewButtonClick()
{
    const Toolkit::BusyCursor busy;
    // A text longer than any symbol holds is refused before it is copied out
    // of the editor.
    if (std::size_t(m_ui.value->document()->characterCount()) > Symbol::MaxTextBytes + 1)
        throw PreviewFailure(Symbol::statusMessage(Symbol::SymbolStatus::TextTooLong));
    // The scale is read once, before anything else is done.
    const int scale = Base::strToInt(m_ui.scale->text().toStdString());
    std::u16string text = editorText(*m_ui.value);
    // The same text at the same scale gives the same picture: the one held
    // is kept (Copy after Preview makes no second picture of its size).
    if (!m_picture || text != m_pictureText || scale != m_pictureScale) {
        auto fresh = std::make_shared<Symbol::RgbImage>();
        const Symbol::SymbolStatus status = Symbol::renderPreview(text, scale, *fresh);
        if (status != Symbol::SymbolStatus::Ok)
            throw PreviewFailure(Symbol::statusMessage(status));
        // The picture held and the picture shown change together.
        m_picture = std::move(fresh);
        m_pictureText = std::move(text);
        m_pictureScale = scale;
        m_view = viewOf(m_picture);
        m_ui.image->setPicture(m_view);
    }
    // Every Preview is announced, a picture kept for the same text too.
    describePicture();
    m_settings.scale = scale;
}

void TBarCodeForm::describePicture()
{
    const Symbol::RgbImage &picture = previewImage();
    Toolkit::announce(*m_ui.image, QStringLiteral("QR Code"),
                      pictureDescription(picture.width, picture.height, m_pictureScale));
}

void TBarCodeForm::imageDrag()
{
    if (!m_view.isNull())
        services().clipboard.startDrag(m_view, *m_ui.image);
}

void TBarCodeForm::saveButtonClick()
{
    const std::optional<QString> fileName = m_ui.SaveDialog1->execute();
    if (!fileName)
        return;
    // The dialog leaves the working directory at the chosen file's folder:
    // the settings file and the help page are looked up there from now on.
    QDir::setCurrent(QFileInfo(*fileName).absolutePath());
    const Toolkit::BusyCursor busy;
    Export::savePicture(previewImage(), fileName->toStdString());
}

void TBarCodeForm::copyButtonClick()
{
    previewButtonClick();
    const Toolkit::BusyCursor busy;
    services().clipboard.setImage(m_view);
}

QString installedHelpPage(const QString &executablePath)
{
    // The program lives in lib/orvane-qr/; the page in share/doc/orvane-qr/.
    return QDir::cleanPath(QFileInfo(executablePath).absolutePath()
                           + QStringLiteral("/../../share/doc/orvane-qr/")
                           + QString::fromLatin1(HelpPage));
}

void TBarCodeForm::helpButtonClick()
{
    // The page of the working folder first, as it always was; else the one
    // installed with the program. With neither, nothing opens and nothing
    // is said.
    const QString local = QDir::current().absoluteFilePath(QString::fromLatin1(HelpPage));
    const QString &installed = services().installedHelpPage;
    if (QFileInfo(local).isFile())
        services().shell.open(local);
    else if (!installed.isEmpty() && QFileInfo(installed).isFile())
        services().shell.open(installed);
}

void TBarCodeForm::printButtonClick()
{
    std::unique_ptr<Print::TPrintPreviewForm> window;
    {
        const Toolkit::BusyCursor busy;
        window = std::make_unique<Print::TPrintPreviewForm>(services(), this);
        // The preview image as it is now, 100 mm right of and below the
        // paper's top-left corner, at its size at 96 pixels per inch.
        window->preview().drawGraphic(m_view, 100, 100, 1.0);
        window->setCutNoticeShown(!m_view.isNull() && m_view.cacheKey() == m_cutNoticeFor);
    }
    services().runModal(*window);
    if (window->cutNoticeShown())
        m_cutNoticeFor = m_view.cacheKey();
}

void TBarCodeForm::exitButtonClick()
{
    close();
}

void TBarCodeForm::FormClose()
{
    saveSettings(m_settings, *m_ui.scale, services().messages);
    hide();
}

void TBarCodeForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

} // namespace App
