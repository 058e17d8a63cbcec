// What a screen reader meets in both windows, through Qt's accessibility
// interfaces (the ones the AT-SPI bridge serves): roles, names, descriptions
// and a press action for every command. The events that tell a reader that
// something changed need a live bridge: tests/app/accessibility.py checks
// them over AT-SPI.

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "symbol/PreviewPipeline.h"
#include "tests/app/MainWindowTest.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"
#include "toolkit/XiButton.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Returns Qt's accessibility interface for the object, as a screen reader would query it, or null
// when Qt has none.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString text(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *iface = accessible(object);
    // A placeholder in place of a null interface turns a missing interface into a readable
    // mismatch in EXPECT_EQ rather than a null dereference.
    return iface ? iface->text(kind) : QStringLiteral("<no interface>");
}

class AccessibilityTest : public TestSupport::MainWindowTest
{
protected:
    AccessibilityTest()
    {
        // The fake printers list two names and use this test's temporary directory as their
        // folder.
        fakes.printers.names = {"office", "lab"};
        fakes.printers.folder = QString::fromStdString(dir.path().string());
    }

    App::TBarCodeForm &open()
    {
        // The window is shown here so that the later check that the exit command hides it starts
        // from a visible window.
        MainWindowTest::open().show();
        return *form;
    }
    // The caption of the label a reader hears for `control` (Qt names a
    // drop-down list by its choice and points to its label).
    static QString labelOf(QWidget *control)
    {
        // Only the first label relation counts, because the loop returns on it.
        for (const auto &[label, relation] : accessible(control)->relations(QAccessible::Label))
            return label->text(QAccessible::Name);
        return QStringLiteral("<no label>");
    }
};

} // namespace

TEST_F(AccessibilityTest, ThePictureIsAGraphicThatSaysWhatItHolds)
{
    open();
    QWidget *image = component("image");
    QAccessibleInterface *picture = accessible(image);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), "QR Code");
    // The design address at scale 8: a version 3 symbol, 29 modules a side.
    Symbol::RgbImage expected;
    // The expected description is derived from the real preview rather than typed out: 29 modules
    // at scale 8 give width 232, and (29 - 17) / 4 = 3 is the version.
    ASSERT_EQ(Symbol::makePreviewImage("https://www.orvane.example/qr-code-maker", 8, expected),
              Symbol::SymbolStatus::Ok);
    const int modules = expected.width / 8;
    EXPECT_EQ(picture->text(QAccessible::Description),
              QString::fromUtf8("Version %1, %2 × %2 modules, %3 × %3 pixels")
                  .arg((modules - 17) / 4).arg(modules).arg(expected.width));
    EXPECT_FALSE(picture->state().focusable); // not a stop of the Tab order
    EXPECT_EQ(picture->childCount(), 0);

    // Every Preview says what the picture holds now.
    component<QPlainTextEdit>("value")->setPlainText(QString(200, QLatin1Char('7')));
    component<QLineEdit>("scale")->setText("2");
    component<QAbstractButton>("previewButton")->click();
    // 200 sevens at scale 2 give version 8, that is 17 + 4 × 8 = 49 modules and 98 pixels a side.
    EXPECT_EQ(picture->text(QAccessible::Description),
              QString::fromUtf8("Version 8, 49 × 49 modules, 98 × 98 pixels"));

    // This checks the function directly: zero for the first two arguments gives the text heard
    // when there is no picture.
    EXPECT_EQ(App::pictureDescription(0, 0, 8), "No picture yet");
}

TEST_F(AccessibilityTest, WithoutAPictureTheReaderHearsSo)
{
    TestSupport::writeFileBytes("Kivalo.cfg", {0, 0, 0, 0}); // scale 0: no symbol
    open();
    // Without a symbol, the picture keeps its Name and only the Description changes.
    EXPECT_EQ(text(component("image"), QAccessible::Description), "No picture yet");
    EXPECT_EQ(text(component("image"), QAccessible::Name), "QR Code");
}

TEST_F(AccessibilityTest, LabelledControlsAreNamedByTheirLabelsCaptions)
{
    open();
    EXPECT_EQ(accessible(form.get())->role(), QAccessible::Window); // a frame
    EXPECT_EQ(text(component("value"), QAccessible::Name), "Value:");
    EXPECT_EQ(text(component("scale"), QAccessible::Name), "Scale:");
    EXPECT_EQ(text(component("copyButton"), QAccessible::Name), "Copy To Clipboard");
    EXPECT_EQ(accessible(component("copyButton"))->role(), QAccessible::Button);
}

TEST_F(AccessibilityTest, TheCataloguesCaptionsNameTheControls)
{
    // The German catalogue is copied to the services' catalogue path before the window opens, so
    // every caption below comes from it.
    QFile::copy(QStringLiteral(ORVANE_TEST_DATA "/catalogues/de.INI"), fakes.services.catalogPath);
    open();
    EXPECT_EQ(text(component("value"), QAccessible::Name), "Text:");
    EXPECT_EQ(text(component("scale"), QAccessible::Name), QString::fromUtf8("Maßstab:"));
    EXPECT_EQ(text(component("copyButton"), QAccessible::Name), "In Zwischenablage kopieren");
    // The print window is checked inside onModal, which receives it; modalRuns afterwards proves
    // that the callback ran, so its expectations were reached.
    fakes.onModal = [](QWidget &window) {
        EXPECT_EQ(labelOf(window.findChild<QWidget *>("printer")), "Drucker:");
        EXPECT_EQ(text(window.findChild<QWidget *>("fromPage"), QAccessible::Name), "Seiten von:");
        EXPECT_EQ(text(window.findChild<QWidget *>("toPage"), QAccessible::Name), "bis");
        EXPECT_EQ(text(window.findChild<QWidget *>("Button1"), QAccessible::Name), QString::fromUtf8("Schließen"));
    };
    component<QAbstractButton>("printButton")->click();
    EXPECT_EQ(fakes.modalRuns, 1);
}

TEST_F(AccessibilityTest, ThePrintWindowIsAModalDialogWithANamedPreview)
{
    open();
    fakes.onModal = [this](QWidget &window) {
        // The window is made application-modal and shown here so that the dialog's modal state can
        // be read through its interface.
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        QAccessibleInterface *dialog = accessible(&window);
        EXPECT_EQ(dialog->role(), QAccessible::Dialog);
        EXPECT_TRUE(dialog->state().modal);
        EXPECT_EQ(labelOf(window.findChild<QWidget *>("printer")), "Printer:");
        EXPECT_EQ(text(window.findChild<QWidget *>("fromPage"), QAccessible::Name),
                  "Print Page From:");
        EXPECT_EQ(text(window.findChild<QWidget *>("toPage"), QAccessible::Name), "To");
        QWidget *preview = window.findChild<QWidget *>("GmPreview1");
        EXPECT_EQ(accessible(preview)->role(), QAccessible::Graphic);
        EXPECT_EQ(text(preview, QAccessible::Name), "Print preview");
        EXPECT_EQ(text(preview, QAccessible::Description), "page 1 of 1, zoom 100 %");
        // One zoom step raises the zoom from 100 % to 110 %, and the description follows.
        window.findChild<QAbstractButton *>("zoomIn")->click();
        EXPECT_EQ(text(preview, QAccessible::Description), "page 1 of 1, zoom 110 %");
        window.close();
    };
    component<QAbstractButton>("printButton")->click();
    EXPECT_EQ(fakes.modalRuns, 1);
}

// Every command a button gives is reached by the reader's press action.
TEST_F(AccessibilityTest, EveryCommandIsReachedByAPressAction)
{
    open();
    // An ASSERT inside this lambda leaves only the lambda, so a button without a press action
    // fails the test but the caller goes on.
    const auto press = [](QWidget *button) {
        QAccessibleActionInterface *actions = accessible(button)->actionInterface();
        ASSERT_NE(actions, nullptr) << button->objectName().toStdString();
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    // Every XiButton in the main window must offer the press action, including those not pressed
    // below.
    for (auto *button : form->findChildren<Toolkit::XiButton *>())
        EXPECT_TRUE(accessible(button)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()))
            << button->objectName().toStdString();

    component<QPlainTextEdit>("value")->setPlainText("pressed");
    press(component("copyButton"));
    // QTRY_ macros retry the comparison for a while, so a command that completes later through the
    // event loop still passes.
    QTRY_COMPARE(fakes.clipboard.images.size(), 1);
    // One answer with no value is queued for the file dialog; the test checks only that the save
    // command asked.
    fakes.fileDialog.answers.push_back(std::nullopt);
    press(component("saveButton"));
    QTRY_COMPARE(fakes.fileDialog.requests.size(), 1);
    // The help file is written first, and the press is judged by the shell's opened list.
    TestSupport::writeFileBytes("Tesmar.htm", {'<'});
    press(component("helpButton"));
    QTRY_COMPARE(fakes.shell.opened.size(), 1);

    QStringList pressedInPrintWindow;
    fakes.onModal = [&](QWidget &window) {
        window.show();
        const char *names[] = {"zoomIn", "zoomOut", "printButton", "Button1"};
        auto *preview = window.findChild<QWidget *>("GmPreview1");
        press(window.findChild<QWidget *>("zoomIn"));
        QTRY_COMPARE(text(preview, QAccessible::Description), "page 1 of 1, zoom 110 %");
        press(window.findChild<QWidget *>("zoomOut"));
        QTRY_COMPARE(text(preview, QAccessible::Description), "page 1 of 1, zoom 100 %");
        press(window.findChild<QWidget *>("printButton"));
        QTRY_COMPARE(fakes.printers.jobs.size(), 1);
        // Button1 closes the print window, and the wait checks this through its visibility.
        press(window.findChild<QWidget *>("Button1"));
        QTRY_VERIFY(!window.isVisible());
        // The names are appended only after every step, and a failing QTRY_ macro returns from
        // this callback, so the count of 4 below shows that the whole sequence ran.
        for (const char *name : names)
            pressedInPrintWindow << name;
        // With one page the reader hears the page buttons as disabled.
        for (const char *name : {"uFirst", "uPrevious", "uNext", "uLast"}) {
            QAccessibleInterface *button = accessible(window.findChild<QWidget *>(name));
            EXPECT_EQ(button->role(), QAccessible::Button) << name;
            EXPECT_TRUE(button->state().disabled) << name;
        }
    };
    press(component("printButton"));
    QTRY_COMPARE(fakes.modalRuns, 1);
    EXPECT_EQ(pressedInPrintWindow.size(), 4);

    // Preview and exit are pressed last; exit must hide the main window, and no command may have
    // raised an error message.
    press(component("previewButton"));
    press(component("exitButton"));
    QTRY_VERIFY(!form->isVisible());
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
}
