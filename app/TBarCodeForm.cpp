#include "app/TBarCodeForm.h"

#include "app/SettingsFile.h"
#include "print/TPrintPreviewForm.h"
#include "symbol/PictureFile.h"
#include "symbol/PreviewPipeline.h"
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

QImage toQImage(const Symbol::RgbImage &picture)
{
    if (picture.isNull())
        return {};
    return QImage(picture.pixels.data(), picture.width, picture.height,
                  qsizetype(picture.rowBytes()), QImage::Format_RGB888)
        .copy();
}

} // namespace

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

    loadSettings(m_settings, *m_ui.scale);
    try {
        previewButtonClick();
    } catch (const PreviewFailure &failure) {
        // No symbol for the saved settings: the window opens without one and
        // says why once it is on the screen (showEvent).
        m_startupError = QString::fromUtf8(failure.what());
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

void TBarCodeForm::showPicture()
{
    m_ui.image->setPicture(toQImage(m_picture));
}

void TBarCodeForm::previewButtonClick()
{
    const Symbol::SymbolStatus status =
        Symbol::renderPreview(editorText(*m_ui.value), m_ui.scale->text().toStdString(), m_picture);
    if (status != Symbol::SymbolStatus::Ok)
        throw PreviewFailure(Symbol::statusMessage(status));
    showPicture();
    captureScale(m_settings, *m_ui.scale, services().messages);
}

void TBarCodeForm::saveButtonClick()
{
    const std::optional<QString> fileName = m_ui.SaveDialog1->execute();
    if (!fileName)
        return;
    // The dialog leaves the working directory at the chosen file's folder:
    // the settings file and the help page are looked up there from now on.
    QDir::setCurrent(QFileInfo(*fileName).absolutePath());
    Symbol::savePicture(m_picture, fileName->toStdString());
}

void TBarCodeForm::copyButtonClick()
{
    previewButtonClick();
    services().clipboard.setImage(toQImage(m_picture));
}

void TBarCodeForm::helpButtonClick()
{
    services().shell.open(QDir::current().absoluteFilePath(QString::fromLatin1(HelpPage)));
}

void TBarCodeForm::printButtonClick()
{
    std::unique_ptr<Print::TPrintPreviewForm> window =
        std::make_unique<Print::TPrintPreviewForm>(services(), this);
    // The preview image as it is now, 100 mm right of and below the paper's
    // top-left corner, at its size at 96 pixels per inch.
    window->preview().drawGraphic(toQImage(m_picture), 100, 100, 1.0);
    services().runModal(*window);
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
