/*
 * Drives the main window through its named child widgets and checks four things: what it shows,
 * which messages reach the recording message service, what it writes to the settings file and
 * catalogue, and what it hands to the file dialog, clipboard and shell recorders. Each test builds
 * the form with open() in a fresh working directory, edits fields or clicks buttons, then compares
 * the shown picture with one built directly by the preview pipeline from the same text and scale.
 * The keyboard tests show and activate the window so that key events travel the window system's
 * path. A last test checks the shipped catalogue against what a first run writes.
 */
#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"

#include "export/Bmp.h"
#include "export/PictureFile.h"
#include "symbol/PreviewPipeline.h"
#include "tests/app/MainWindowTest.h"
#include "tests/common/DesignCatalogue.h"
#include "tests/common/FakeServices.h"
#include "tests/common/QrReader.h"
#include "tests/common/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using TestSupport::readFileBytes;
using TestSupport::TempDir;

namespace {

const char DesignText[] = "https://www.orvane.example/qr-code-maker";

// Converts to packed 24-bit RGB so the widget's picture and the pipeline's image compare byte for
// byte. Each row copies only width*3 bytes, which drops any scan-line padding QImage adds. For
// example, a 5-pixel row keeps its 15 pixel bytes and loses the 16th padding byte.
Symbol::RgbImage fromQImage(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Symbol::RgbImage out{rgb.width(), rgb.height(), {}};
    for (int y = 0; y < rgb.height(); ++y)
        out.pixels.insert(out.pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return out;
}

// Builds the picture the window should show straight from the preview pipeline. A non-Ok status is
// recorded as a test failure, and the test goes on with whatever picture was left.
Symbol::RgbImage expectedPreview(const char *text, int scale)
{
    Symbol::RgbImage picture;
    EXPECT_EQ(Symbol::makePreviewImage(text, scale, picture), Symbol::SymbolStatus::Ok);
    return picture;
}

// Copies the file's bytes into a string with no text decoding, so comparing it with the catalogue
// sections is exact.
std::string fileText(const std::string &fileName)
{
    const std::vector<unsigned char> bytes = readFileBytes(fileName);
    return {bytes.begin(), bytes.end()};
}

// Each test runs in its own working directory with recorders for every service.
class BarCodeFormTest : public TestSupport::MainWindowTest
{
protected:
    void click(const char *name) { component<QAbstractButton>(name)->click(); }
    void setScale(const char *text) { component<QLineEdit>("scale")->setText(text); }
    void setText(const QString &text) { component<QPlainTextEdit>("value")->setPlainText(text); }
    // A snapshot of the image control's picture in the same pixel layout the pipeline produces.
    Symbol::RgbImage shown() { return fromQImage(component<Toolkit::ImageControl>("image")->picture()); }
    // Tests that save into another folder expect this path to move.
    QString cwd() const { return QDir::currentPath(); }
};

} // namespace

// A first run with no settings file: the editor holds the design text and the scale box holds 8.
// The picture must both equal the pipeline's and decode back to the same text.
TEST_F(BarCodeFormTest, OpensWithTheDesignTextAtScaleEight)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Orvane QR Code  Maker");
    EXPECT_EQ(component<QPlainTextEdit>("value")->toPlainText(), DesignText);
    EXPECT_EQ(component<QLineEdit>("scale")->text(), "8");
    EXPECT_EQ(shown(), expectedPreview(DesignText, 8));
    EXPECT_EQ(TestSupport::readQr(shown()), DesignText);
    EXPECT_EQ(form->settings().scale, 8);
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
}

TEST_F(BarCodeFormTest, SavedScaleIsUsedAtStart)
{
    // The first four bytes of the settings file hold the scale, low byte first, so {3,0,0,0} reads
    // as 3.
    TestSupport::writeFileBytes("Kivalo.cfg", {3, 0, 0, 0});
    open();
    EXPECT_EQ(component<QLineEdit>("scale")->text(), "3");
    EXPECT_EQ(shown(), expectedPreview(DesignText, 3));
}

TEST_F(BarCodeFormTest, ScaleChangesNothingUntilPreview)
{
    open();
    const Symbol::RgbImage before = shown();
    setScale("4");
    setText("changed");
    // Editing the scale and the text alone leaves both the picture and the stored scale untouched;
    // only the preview command takes them.
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(form->settings().scale, 8);
    click("previewButton");
    EXPECT_EQ(shown(), expectedPreview("changed", 4));
    EXPECT_EQ(form->settings().scale, 4);
    // The scale box's number by the platform's rules: hexadecimal too.
    setScale("$5");
    click("previewButton");
    EXPECT_EQ(shown(), expectedPreview("changed", 5));
    EXPECT_EQ(form->settings().scale, 5);
}

TEST_F(BarCodeFormTest, NonIntegerScaleIsShownAndThePictureStays)
{
    open();
    const Symbol::RgbImage before = shown();
    setScale("x");
    // Refused before anything else: an empty text would have made the
    // encoder say "NULL returned".
    setText("");
    // Captures standard output to check that this path prints nothing to the console.
    testing::internal::CaptureStdout();
    click("previewButton");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The message quotes the box's text exactly, inside single quotes.
    EXPECT_EQ(fakes.messages.errors, QStringList("'x' is not a valid integer value."));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(form->settings().scale, 8);
}

TEST_F(BarCodeFormTest, EncoderFailuresAreShownAndKeepThePicture)
{
    open();
    const Symbol::RgbImage before = shown();
    // Each case pairs a text and a scale with the single message it must produce.
    struct Case { QString text; const char *scale; const char *message; };
    const Case cases[] = {
        {"", "8", "There is no text to encode."},
        {QString(1274, 'a'), "8", "The text is too long for a QR Code symbol."},
        {QString(7090, '1'), "8", "The text is too long for a QR Code symbol."},
        {"x", "0", "The scale must be 1 or more."},
        {"x", "-2", "The scale must be 1 or more."},
        {"x", "1802", "The picture would be too large at this scale."},
        {QString::fromUtf16(u"ab\0cd", 5), "8",
         "The text contains a NUL character, which a QR Code symbol cannot hold."},
    };
    // Only the error list is cleared between cases. The picture compared against stays the one
    // from start, so a failed case must not replace it even after other failed cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        fakes.messages.errors.clear();
        setText(c.text);
        setScale(c.scale);
        click("previewButton");
        EXPECT_EQ(fakes.messages.errors, QStringList(c.message));
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(form->settings().scale, 8); // the scale was not taken
    }
}

// A stored scale of zero fails at start. The picture stays empty in both the image control and
// previewImage.
TEST_F(BarCodeFormTest, SavedScaleZeroIsShownOnceAndTheWindowOpensWithoutASymbol)
{
    TestSupport::writeFileBytes("Kivalo.cfg", {0, 0, 0, 0});
    open();
    // Not before the window is on the screen, and then once.
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
    form->show();
    // processEvents lets whatever the show queued run before the error list is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.messages.errors, QStringList("The scale must be 1 or more."));
    // Hiding and showing again checks that the message belongs to the first show only.
    form->hide();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.messages.errors.size(), 1);
    EXPECT_TRUE(component<Toolkit::ImageControl>("image")->picture().isNull());
    EXPECT_TRUE(form->previewImage().isNull());
}

// Exit with an unparsable scale reports it once and still closes. It then writes the 116-byte
// settings file with the last previewed scale, 5, in its first byte and zeros everywhere else.
TEST_F(BarCodeFormTest, ClosingWithABadScaleShowsItOnceAndKeepsTheLastValidScale)
{
    open();
    form->show();
    setScale("5");
    click("previewButton");
    setScale("five");
    click("exitButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(fakes.messages.errors, QStringList("'five' is not a valid integer value."));
    std::vector<unsigned char> expected(116, 0);
    expected[0] = 5;
    EXPECT_EQ(readFileBytes("Kivalo.cfg"), expected);
}

TEST_F(BarCodeFormTest, FirstRunWritesTheCatalogueInDesignOrder)
{
    open();
    // The form is destroyed before the file is read, since the catalogue is expected to exist by
    // then.
    form.reset();
    EXPECT_EQ(fileText(dir.file("orvane-qr.INI")), TestSupport::BarCodeFormSection);
}

TEST_F(BarCodeFormTest, ALongerCatalogueCaptionIsShownWhole)
{
    TestSupport::writeFileBytes(dir.file("orvane-qr.INI"), [] {
        const std::string text = "[BarCodeForm]\nLabel1=&Maßstab der Module:\n";
        return std::vector<unsigned char>(text.begin(), text.end());
    }());
    open();
    form->show();
    auto *label = component<QLabel>("Label1");
    EXPECT_EQ(label->text(), "&Maßstab der Module:");
    // The label widens to fit its longer text, and the scale box starts to the right of it. The
    // box's right edge stays at 59 + 209 - 1 = 267, the edge of the 59,10,209,28 design geometry.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(component("scale")->x(), label->geometry().right() + 1);
    EXPECT_EQ(component("scale")->geometry().right(), 59 + 209 - 1); // keeps its right edge
}

TEST_F(BarCodeFormTest, EditedCaptionShowsAtTheNextStart)
{
    TestSupport::writeFileBytes(dir.file("orvane-qr.INI"), [] {
        const std::string text = "[BarCodeForm]\nLabel1=Échelle :\nexitButton=&Quitter\n";
        return std::vector<unsigned char>(text.begin(), text.end());
    }());
    // Captions are read from the catalogue when the form is built, so writing the file before
    // open() is enough to change the label and button texts.
    open();
    EXPECT_EQ(component<QLabel>("Label1")->text(), "Échelle :");
    EXPECT_EQ(component<QAbstractButton>("exitButton")->text(), "&Quitter");
}

TEST_F(BarCodeFormTest, SaveWritesTheFormatTheNameAsksFor)
{
    open();
    const Symbol::RgbImage preview = form->previewImage();
    // Upper, lower and mixed-case extensions are all tried, so the format choice must not depend
    // on letter case.
    for (const char *name : {"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e.JPG"}) {
        SCOPED_TRACE(name);
        fakes.fileDialog.answers.push_back(QString::fromStdString(dir.file(name)));
        click("saveButton");
        const std::vector<unsigned char> bytes = readFileBytes(dir.file(name));
        // The expected format comes from pictureFormatFor itself. Bitmap output must also equal
        // encodeBmp of the preview, while JPEG is only checked by decoding the symbol back.
        const bool bmp = Export::pictureFormatFor(name) == &Export::BmpFormat;
        if (bmp) {
            EXPECT_EQ(bytes, Export::encodeBmp(preview));
        }
        // A bitmap file begins with 'B' and a JPEG with the byte 0xFF.
        EXPECT_EQ(bytes.at(0), bmp ? 'B' : 0xFF); // the format the name asks for
        const Symbol::RgbImage back = TestSupport::decodePictureFile(bytes);
        EXPECT_EQ(TestSupport::readQr(back), DesignText);
    }
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
    // Five clicks make five dialog requests. The second shows what the dialog gets after a save:
    // JPEG listed first, default suffix jpg, and the file name set to the previous answer, a.bmp.
    ASSERT_EQ(fakes.fileDialog.requests.size(), 5);
    const auto &request = fakes.fileDialog.requests[1];
    EXPECT_EQ(request.filter, "JPeg Image (*.jpg);;Bitmap (*.bmp)");
    EXPECT_EQ(request.defaultSuffix, "jpg");
    EXPECT_EQ(request.fileName, QString::fromStdString(dir.file("a.bmp"))); // the last name kept
}

TEST_F(BarCodeFormTest, SaveRefusesOtherNamesAndReplacesWithoutAQuestion)
{
    open();
    struct Case { const char *name; QString message; };
    const Case cases[] = {
        {"a.jpeg", "Pictures can be saved only as .bmp or .jpg files."},
        {"a.png", "Pictures can be saved only as .bmp or .jpg files."},
        {"noextension", "Pictures can be saved only as .bmp or .jpg files."},
        {"plain/a.bmp",
         "Cannot create file " + QString::fromStdString(dir.file("plain/a.bmp")) + "."},
    };
    // A regular file named plain stands where a folder is needed, so creating plain/a.bmp fails
    // and the message carries the full path.
    TestSupport::writeFileBytes(dir.file("plain"), {1});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes.messages.errors.clear();
        fakes.fileDialog.answers.push_back(QString::fromStdString(dir.file(c.name)));
        click("saveButton");
        EXPECT_EQ(fakes.messages.errors, QStringList(c.message));
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.name)));
    }
    // An existing file is overwritten with no question asked: its ten bytes become the bitmap of
    // the current preview.
    TestSupport::writeFileBytes(dir.file("old.bmp"), std::vector<unsigned char>(10, 1));
    fakes.fileDialog.answers.push_back(QString::fromStdString(dir.file("old.bmp")));
    click("saveButton");
    EXPECT_EQ(readFileBytes(dir.file("old.bmp")), Export::encodeBmp(form->previewImage()));
    // A cancelled dialog does nothing at all.
    fakes.messages.errors.clear();
    click("saveButton");
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
}

// After a save into pictures/, the working directory follows it. Both the help page and the
// settings file written at close are then found in that folder, not in the starting one.
TEST_F(BarCodeFormTest, SaveIntoAnotherFolderMovesTheWorkingDirectory)
{
    open();
    std::filesystem::create_directory(dir.file("pictures"));
    fakes.fileDialog.answers.push_back(QString::fromStdString(dir.file("pictures/code.jpg")));
    click("saveButton");
    EXPECT_EQ(cwd(), QString::fromStdString(dir.file("pictures")));
    TestSupport::writeFileBytes(dir.file("pictures/Tesmar.htm"), {'<'});
    click("helpButton");
    EXPECT_EQ(fakes.shell.opened, QStringList(QString::fromStdString(dir.file("pictures/Tesmar.htm"))));
    form->close();
    EXPECT_TRUE(std::filesystem::exists(dir.file("pictures/Kivalo.cfg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Kivalo.cfg")));
    EXPECT_TRUE(fakes.messages.errors.isEmpty()); // a missing help page says nothing
}

// With a stored scale of zero there is no picture, so save refuses even though the dialog returned
// a name.
TEST_F(BarCodeFormTest, SaveWithoutAPictureSaysSo)
{
    TestSupport::writeFileBytes("Kivalo.cfg", {0, 0, 0, 0});
    open();
    fakes.messages.errors.clear();
    fakes.fileDialog.answers.push_back(QString::fromStdString(dir.file("a.bmp")));
    click("saveButton");
    EXPECT_EQ(fakes.messages.errors, QStringList("There is no picture to save."));
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
}

TEST_F(BarCodeFormTest, CopyPreviewsTheCurrentTextFirst)
{
    open();
    setText("copied\nsecond line");
    // Copy previews the current text first, so the clipboard image equals the shown picture. The
    // editor's line break reaches the symbol as CR LF.
    click("copyButton");
    ASSERT_EQ(fakes.clipboard.images.size(), 1);
    EXPECT_EQ(TestSupport::readQr(fromQImage(fakes.clipboard.images[0])), "copied\r\nsecond line");
    EXPECT_EQ(shown(), fromQImage(fakes.clipboard.images[0]));

    setText("");
    // An empty text fails that preview, the error is shown, and no second image reaches the
    // clipboard.
    click("copyButton");
    EXPECT_EQ(fakes.clipboard.images.size(), 1);
    EXPECT_EQ(fakes.messages.errors, QStringList("There is no text to encode."));
}

TEST_F(BarCodeFormTest, HelpOpensThePageOfTheWorkingDirectoryElseTheInstalledOne)
{
    const QString local = QDir(cwd()).absoluteFilePath("Tesmar.htm");
    const QString installed = QString::fromStdString(dir.file("share/doc/orvane-qr/Tesmar.htm"));
    fakes.services.installedHelpPage = installed;
    struct Case { bool localPage; bool installedPage; QStringList opened; };
    // The four cases cover both pages, either page alone, and neither. The working directory's
    // page wins whenever it exists; with neither, nothing is opened and no error is shown.
    const Case cases[] = {
        {true, true, {local}}, {true, false, {local}}, {false, true, {installed}}, {false, false, {}},
    };
    open();
    for (const Case &c : cases) {
        // Both pages are removed before each case, so no earlier case leaves a page behind.
        std::filesystem::remove_all(dir.file("share"));
        std::filesystem::remove(local.toStdString());
        if (c.localPage)
            TestSupport::writeFileBytes(local.toStdString(), {'<'});
        if (c.installedPage) {
            std::filesystem::create_directories(dir.file("share/doc/orvane-qr"));
            TestSupport::writeFileBytes(installed.toStdString(), {'<'});
        }
        fakes.shell.opened.clear();
        click("helpButton");
        EXPECT_EQ(fakes.shell.opened, c.opened) << c.localPage << c.installedPage;
    }
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
    // For this executable path, the installed page is expected under /usr/share/doc in a folder
    // with the same program name.
    EXPECT_EQ(App::installedHelpPage("/usr/lib/orvane-qr/orvane-qr"),
              "/usr/share/doc/orvane-qr/Tesmar.htm");
}

// editorText keeps a no-break space and a non-Latin letter as they are. It turns each line break,
// including both trailing ones, into CR LF.
TEST_F(BarCodeFormTest, EditorTextKeepsEveryCharacterWithCrLfBetweenLines)
{
    QPlainTextEdit editor;
    editor.setPlainText(QString::fromUtf8("a\u00A0b\nΩ\n\n"));
    EXPECT_EQ(App::editorText(editor), u"a\u00A0b\r\nΩ\r\n\r\n");
}

TEST_F(BarCodeFormTest, ComponentsSitInTheirPanels)
{
    open();
    // A fixed 800 by 726 window makes the pixel checks below repeatable.
    form->resize(800, 726);
    form->show();
    struct Case { const char *name; const char *parent; };
    const Case cases[] = {
        {"image", "Panel1"}, {"saveButton", "Panel2"}, {"printButton", "Panel2"},
        {"previewButton", "Panel3"}, {"value", "Panel4"}, {"Panel5", "Panel4"},
        {"Label1", "Panel5"}, {"scale", "Panel5"}, {"Label7", "Panel5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Parentage is compared by object name, so each widget must sit directly in the named
        // panel, not deeper.
        EXPECT_EQ(component(c.name)->parentWidget()->objectName(), c.parent);
    }
    EXPECT_EQ(component("Panel4")->width(), 337);
    EXPECT_EQ(component("Panel2")->height(), 41);
    EXPECT_EQ(component("Panel3")->height(), 41);
    EXPECT_EQ(component("scale")->geometry(), QRect(59, 10, 209, 28));
    // Bottom strips: Panel3 above Panel2, the 1 px status bar at the very bottom.
    EXPECT_LT(component("Panel3")->y(), component("Panel2")->y());
    // bottom() is y + height - 1, so equality with the window height minus 1 puts the status bar
    // flush with the window's lower edge.
    EXPECT_EQ(component("StatusBar2")->geometry().bottom(), form->height() - 1);
    // Commands from the left: Print, Copy, Save, Help; Exit at the right end.
    EXPECT_LT(component("printButton")->x(), component("copyButton")->x());
    EXPECT_LT(component("copyButton")->x(), component("saveButton")->x());
    EXPECT_LT(component("saveButton")->x(), component("helpButton")->x());
    // Exit lies more than 100 pixels to the right of Help, leaving a gap between them.
    EXPECT_GT(component("exitButton")->x(), component("helpButton")->x() + 100);
}

namespace {

// The keyboard as a person uses it: key events go to the window and reach the
// widget with the focus, as they do from the window system.
class BarCodeFormKeyboardTest : public BarCodeFormTest
{
protected:
    // Shows the window, activates it and waits until the window system reports it active; until
    // then, key events sent to the window reach no focus widget.
    void openShown()
    {
        open();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Events go to the QWindow, not to a widget, so Qt's own focus routing picks the receiver.
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    void type(const QString &text)
    {
        // Each character is sent as its Latin-1 key, so only text within Latin-1 can be typed this
        // way.
        for (QChar c : text)
            QTest::keyClick(form->windowHandle(), c.toLatin1());
    }
    QString focused() const
    {
        // Gives an empty name when no widget has focus, so lost focus shows up as an empty entry.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

} // namespace

// The editor starts with focus and its text selected, so typing replaces the whole design text
// instead of adding to it.
TEST_F(BarCodeFormKeyboardTest, OpensInTheEditorWithTheTextSelected)
{
    openShown();
    EXPECT_EQ(focused(), "value");
    type("hello");
    EXPECT_EQ(component<QPlainTextEdit>("value")->toPlainText(), "hello");
}

TEST_F(BarCodeFormKeyboardTest, TabFollowsTheScreenAndNeverEntersTheText)
{
    openShown();
    // Tab goes through the buttons, then the scale box, then back to the editor. The final text
    // check proves that Tab never became a character in the editor.
    const QStringList expected = {"previewButton", "printButton", "copyButton", "saveButton",
                                  "helpButton", "exitButton", "scale", "value"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        press(Qt::Key_Tab);
        visited << focused();
    }
    EXPECT_EQ(visited, expected);
    // Two Shift+Tab steps from the editor go back through the scale box to exitButton.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "exitButton");
    EXPECT_EQ(component<QPlainTextEdit>("value")->toPlainText(), DesignText);
}

TEST_F(BarCodeFormKeyboardTest, ReturnOnAFocusedButtonRunsItsCommand)
{
    openShown();
    // Four tabs from the editor reach saveButton, by way of preview, print and copy.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "saveButton");
    // Return, keypad Enter and Space each open the save dialog once, counted in the dialog
    // recorder's request list.
    press(Qt::Key_Return);
    EXPECT_EQ(fakes.fileDialog.requests.size(), 1);
    press(Qt::Key_Enter);
    EXPECT_EQ(fakes.fileDialog.requests.size(), 2);
    press(Qt::Key_Space);
    EXPECT_EQ(fakes.fileDialog.requests.size(), 3);
}

TEST(ShippedCatalogueTest, IsTheDocumentedCatalogueAndWhatAFirstRunWrites)
{
    // Both windows' sections in the order they are destroyed, a blank line
    // before a section added to a file.
    const std::string documented = std::string(TestSupport::BarCodeFormSection) + "\n"
                                   + TestSupport::PrintPreviewFormSection;
    EXPECT_EQ(fileText(ORVANE_SHIPPED_CATALOGUE), documented);

    TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory is switched for the forms' file lookups and restored before the result
    // is read.
    std::filesystem::current_path(dir.path());
    {
        Toolkit::NullServices fakes(QString::fromStdString(dir.file("first-run.INI")));
        fakes.printers.names = {"printer"};
        // Each form is created and destroyed at once, the bar code window first, so the file gets
        // its sections in destruction order.
        std::make_unique<App::TBarCodeForm>(fakes.services).reset();
        std::make_unique<Print::TPrintPreviewForm>(fakes.services, nullptr).reset();
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(fileText(dir.file("first-run.INI")), documented);
}
