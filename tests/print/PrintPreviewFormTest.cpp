/*
 * Tests drive the print preview window and the main barcode form against a fake services object
 * that collects messages, errors and printer jobs instead of printing or showing dialogs. Each
 * fixture makes its own temporary folder with an INI settings file in it, and offers three fake
 * printers with the first as the system default. open() shows a standalone preview window and
 * waits until it is active. component() finds children by object name, and enter() types into the
 * fromPage box and presses Return. Tests that start from the main form hook fakes.onModal to
 * inspect or press buttons in the preview while it runs modally.
 */
#include "print/TPrintPreviewForm.h"

#include "app/TBarCodeForm.h"
#include "tests/common/DesignCatalogue.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using Print::TPrintPreviewForm;

namespace {

// Reads the whole file as raw bytes and copies them into a string, so the saved INI text can be
// compared byte for byte.
std::string fileText(const std::string &fileName)
{
    const std::vector<unsigned char> bytes = TestSupport::readFileBytes(fileName);
    return {bytes.begin(), bytes.end()};
}

// Page 1 of the shown print preview window, `pixelsPerMm` pixels a millimetre.
QImage renderFirstPage(QWidget &window, int pixelsPerMm)
{
    // The cast relies on onModal being handed the preview window itself; paintPage then draws into
    // an image sized as an A4 sheet.
    auto &preview = static_cast<TPrintPreviewForm &>(window).preview();
    // At 210 x 297 mm, 4 pixels a millimetre gives 840 x 1188 pixels, so pixel 400 lies at the 100
    // mm mark.
    QImage page(210 * pixelsPerMm, 297 * pixelsPerMm, QImage::Format_RGB888);
    QPainter painter(&page);
    preview.paintPage(painter, QRectF(QPointF(0, 0), page.size()), 1, false);
    return page;
}

class PrintPreviewFormTest : public testing::Test
{
protected:
    PrintPreviewFormTest()
    {
        // With three names the printer box shows four entries, "Default Printer" followed by
        // these.
        fakes.printers.names = {"first", "second", "third"};
        fakes.printers.defaultIndex = 0;
        // The fake printer writes its job files into the temporary folder, where a later test
        // looks for job2.pdf.
        fakes.printers.folder = QString::fromStdString(dir.path().string());
    }

    std::unique_ptr<TPrintPreviewForm> open()
    {
        auto form = std::make_unique<TPrintPreviewForm>(fakes.services, nullptr);
        form->show();
        QApplication::setActiveWindow(form.get());
        // Focus checks and keys sent to windowHandle() depend on the window really being active
        // before the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    template <class T = QWidget>
    static T *component(QWidget &form, const char *name)
    {
        // Returns null when no child has that name, and callers dereference the result directly.
        return form.findChild<T *>(QString::fromLatin1(name));
    }
    static void enter(QWidget &form, const char *text)
    {
        auto *from = component<QLineEdit>(form, "fromPage");
        from->setText(text);
        // Return is what makes the form check the page; setText alone triggers no message.
        QTest::keyClick(from, Qt::Key_Return);
    }

    TestSupport::TempDir dir;
    // Declared after dir because members are built in declaration order, and the INI path comes
    // from dir.
    Toolkit::NullServices fakes{QString::fromStdString(dir.file("orvane-qr.INI"))};
};

} // namespace

TEST_F(PrintPreviewFormTest, OpensOnPageOneWithNavigationDisabled)
{
    auto form = open();
    // A single page means there is nowhere to navigate, so all four buttons start disabled.
    for (const char *name : {"uFirst", "uPrevious", "uNext", "uLast"})
        EXPECT_FALSE(component(*form, name)->isEnabled()) << name;
    const QList<QLabel *> panels =
        component(*form, "StatusBar1")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    // Only the labels placed directly on the status bar count as its two panels.
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->text(), "Total Page: 1");
    EXPECT_EQ(panels[1]->text(), "Page: 1");
    EXPECT_EQ(component<QLineEdit>(*form, "toPage")->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), component(*form, "fromPage"));
    auto *printers = component<QComboBox>(*form, "printer");
    ASSERT_EQ(printers->count(), 4);
    EXPECT_EQ(printers->itemText(0), "Default Printer");
    // Index 1 is the entry just after "Default Printer", which the fixture's defaultIndex of 0
    // makes the expected choice.
    EXPECT_EQ(printers->currentIndex(), 1);
}

TEST_F(PrintPreviewFormTest, EnterInFromPageChecksThePage)
{
    auto form = open();
    // "0" reports a negative page and "2" passes the single page, but "x" adds no message, as the
    // expected list of two shows.
    enter(*form, "0");
    enter(*form, "2");
    enter(*form, "x");
    EXPECT_EQ(fakes.messages.messages, QStringList({"Page cannot be negative.", "Page exceeded."}));
    auto *from = component<QLineEdit>(*form, "fromPage");
    EXPECT_EQ(from->text(), "x"); // Enter inserted nothing
    enter(*form, "1");
    // A valid page selects the typed text and adds no message.
    EXPECT_EQ(from->selectedText(), "1");
    EXPECT_EQ(fakes.messages.messages.size(), 2);
}

TEST_F(PrintPreviewFormTest, ZoomButtonsStopAtTenAndFourHundred)
{
    auto form = open();
    // Ten clicks are enough to reach the floor of 10 from the opening zoom, and fifty to reach the
    // ceiling of 400.
    for (int i = 0; i < 10; ++i)
        component<QAbstractButton>(*form, "zoomOut")->click();
    EXPECT_EQ(form->preview().zoom(), 10);
    for (int i = 0; i < 50; ++i)
        component<QAbstractButton>(*form, "zoomIn")->click();
    EXPECT_EQ(form->preview().zoom(), 400);
}

TEST_F(PrintPreviewFormTest, PrintWithABadRangeShowsTheErrorAndPrintsNothing)
{
    auto form = open();
    component<QLineEdit>(*form, "toPage")->setText("x");
    // A non-numeric toPage goes to the error list, not the message list, and no job is sent.
    component<QAbstractButton>(*form, "printButton")->click();
    EXPECT_EQ(fakes.messages.errors, QStringList("'x' is not a valid integer value."));
    EXPECT_TRUE(fakes.printers.jobs.isEmpty());
}

TEST_F(PrintPreviewFormTest, ChosenPrinterStaysCurrentForTheRun)
{
    {
        auto form = open();
        // Index 2 picks "second"; the second window opened below must find the same choice still
        // selected.
        component<QComboBox>(*form, "printer")->setCurrentIndex(2);
        component<QAbstractButton>(*form, "printButton")->click();
        EXPECT_TRUE(form->isVisible()); // the window stays open
    }
    auto form = open();
    auto *printers = component<QComboBox>(*form, "printer");
    EXPECT_EQ(printers->currentIndex(), 2);
    // With "second" chosen before, "Default Printer" now prints there too, so both jobs go to
    // "second".
    printers->setCurrentIndex(0); // "Default Printer" now means "second"
    component<QAbstractButton>(*form, "printButton")->click();
    EXPECT_EQ(fakes.printers.jobs, QStringList({"second", "second"}));
    EXPECT_TRUE(std::filesystem::exists(dir.file("job2.pdf")));
}

TEST_F(PrintPreviewFormTest, NoPrinterMeansNoWindow)
{
    // With no printers the constructor throws a UserError instead of building the window.
    fakes.printers.names.clear();
    try {
        TPrintPreviewForm form(fakes.services, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Base::UserError &error) {
        EXPECT_STREQ(error.what(), "There is no default printer currently selected");
    }
}

TEST_F(PrintPreviewFormTest, MainWindowPrintShowsThePreviewAndStoresTheCaptions)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The main form reads and writes its files in the working folder, so it is moved to the
    // temporary folder and restored afterwards.
    std::filesystem::current_path(dir.path());
    {
        App::TBarCodeForm main(fakes.services);
        QImage drawnAt;
        // Runs instead of the modal loop and keeps page 1 rendered at 4 pixels a millimetre.
        fakes.onModal = [&](QWidget &window) { drawnAt = renderFirstPage(window, 4); };
        main.findChild<QAbstractButton *>("printButton")->click();
        EXPECT_EQ(fakes.modalRuns, 1);
        // The symbol's finder pattern starts 100 mm (400 pixels) from the corner.
        EXPECT_LT(qGray(drawnAt.pixel(402, 402)), 64);
        // Just inside the 400-pixel corner must be dark and just outside light, which puts the
        // symbol's edge at 100 mm.
        EXPECT_GT(qGray(drawnAt.pixel(397, 397)), 192);
        EXPECT_TRUE(fakes.messages.errors.isEmpty());
    }
    std::filesystem::current_path(previous);
    const std::string text = fileText(dir.file("orvane-qr.INI"));
    // Compares the INI text up to the first blank line with the catalogue's section; if there is
    // no blank line, npos + 1 wraps to 0 and the compared text is empty.
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 1), TestSupport::PrintPreviewFormSection);
}

TEST_F(PrintPreviewFormTest, WithoutAPreviewImageThePageStaysEmpty)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Written before the main form is built so that it starts with no preview image.
    TestSupport::writeFileBytes("Kivalo.cfg", {0, 0, 0, 0}); // scale 0: no symbol at start
    {
        App::TBarCodeForm main(fakes.services);
        ASSERT_TRUE(main.previewImage().isNull());
        bool empty = false;
        fakes.onModal = [&](QWidget &window) {
            const QImage page = renderFirstPage(window, 1);
            empty = true;
            // At 1 pixel a millimetre this square covers 90 to 199 mm, around the place the symbol
            // would occupy, and all of it must stay white.
            for (int y = 90; y < 200; ++y)
                for (int x = 90; x < 200; ++x)
                    empty = empty && page.pixelColor(x, y) == QColor(Qt::white);
        };
        main.findChild<QAbstractButton *>("printButton")->click();
        EXPECT_EQ(fakes.modalRuns, 1);
        EXPECT_TRUE(empty);
    }
    std::filesystem::current_path(previous);
}

TEST_F(PrintPreviewFormTest, TypingAPageRightAfterOpeningReplacesTheOne)
{
    auto form = open();
    // Typing straight after opening reaches fromPage, which has focus, and replaces its "1"
    // instead of appending to it.
    QTest::keyClick(form->windowHandle(), '0');
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(fakes.messages.messages, QStringList("Page cannot be negative."));
    QTest::keyClick(form->windowHandle(), '1');
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(component<QLineEdit>(*form, "fromPage")->text(), "1");
    EXPECT_EQ(fakes.messages.messages.size(), 1);
}

TEST_F(PrintPreviewFormTest, ShowingTheWindowAgainKeepsWhatTheUserSet)
{
    auto form = open();
    component<QLineEdit>(*form, "toPage")->setText("7");
    component<QLineEdit>(*form, "toPage")->setFocus();
    // Minimising, restoring, hiding and showing again must not reset the range box to its default.
    form->showMinimized();
    form->showNormal();
    form->hide();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(component<QLineEdit>(*form, "toPage")->text(), "7");
}

TEST_F(PrintPreviewFormTest, EscClosesTheWindow)
{
    auto form = open();
    // Escape only hides the window; the form object lives on until the unique_ptr ends.
    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PrintPreviewFormTest, CatalogueCaptionsKeepTheirAcceleratorsAndFit)
{
    // Longer captions with & markers are written before the form opens so that it lays them out
    // from the file; Alt with D, V and B must then reach their boxes.
    std::ofstream(dir.file("orvane-qr.INI"))
        << "[PrintPreviewForm]\nLabel11=&Drucker des Systems:\nLabel1=Seiten &von der Nummer:\n"
           "Label2=&bis:\n";
    auto form = open();
    auto *printer = component(*form, "printer");
    auto *printerLabel = component<QLabel>(*form, "Label11");
    auto *fromLabel = component<QLabel>(*form, "Label1");
    auto *toLabel = component<QLabel>(*form, "Label2");
    // A label narrower than its size hint would show its caption cut.
    for (QLabel *label : {printerLabel, fromLabel, toLabel})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    // No caption is covered by, or covers, the box beside it.
    EXPECT_GT(printer->x(), printerLabel->geometry().right());
    // The printer box must end before the fromPage caption starts, and each box must start right
    // of its own caption.
    EXPECT_LT(printer->geometry().right(), fromLabel->x());
    EXPECT_GT(component(*form, "toPage")->x(), toLabel->geometry().right());
    // Alt and the marked letter reach the box of each label.
    const struct { Qt::Key key; const char *box; } accelerators[] = {
        {Qt::Key_D, "printer"}, {Qt::Key_V, "fromPage"}, {Qt::Key_B, "toPage"}};
    for (const auto &a : accelerators) {
        // Alt with the marked letter moves focus to the label's buddy box.
        QTest::keyClick(form->windowHandle(), a.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), component(*form, a.box)) << a.box;
    }
}

TEST_F(PrintPreviewFormTest, TheTopStripNeverLetsItsRightPanelCoverTheRange)
{
    auto form = open();
    // At 200 pixels the top strip cannot fit, so it must scroll instead of letting Panel1 overlap
    // it.
    form->resize(200, 400); // narrower than the strip needs
    QCoreApplication::processEvents();
    const QWidget *strip = component(*form, "Panel3");
    const QWidget *panel = component(*form, "Panel1");
    // What shows of each control, in the strip's coordinates, ends before
    // Panel1; the strip scrolls to show the rest.
    for (const char *name : {"toPage", "Label2", "zoomOut", "uFirst", "Label11"}) {
        const QWidget *control = component(*form, name);
        const QRect shown = control->visibleRegion().boundingRect();
        // Controls scrolled entirely out of view have an empty region and are skipped.
        if (!shown.isEmpty()) {
            EXPECT_LT(control->mapTo(strip, shown.topRight()).x(), panel->x()) << name;
        }
    }
    for (const char *name : {"Button1", "printButton"}) {
        const QWidget *button = component(*form, name);
        // Both buttons must stay fully visible, never partly hidden.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name;
    }
}

TEST_F(PrintPreviewFormTest, ADefaultQueueThatHasGonePrintsNowhere)
{
    auto form = open();
    component<QComboBox>(*form, "printer")->setCurrentIndex(0); // "Default Printer"
    // The saved choice is "Default Printer", but the queue list changes and no default is left.
    fakes.printers.names = {"second", "third"};                  // "first" removed meanwhile,
    fakes.printers.defaultIndex = -1;                            // and with it the default
    component<QAbstractButton>(*form, "printButton")->click();
    EXPECT_TRUE(fakes.printers.jobs.isEmpty());
    // A missing default adds a message and sends no job.
    EXPECT_EQ(fakes.messages.messages, QStringList("Unable to print... No Printer available."));
    // A new default is the default.
    fakes.printers.defaultIndex = 1;
    component<QAbstractButton>(*form, "printButton")->click();
    EXPECT_EQ(fakes.printers.jobs, QStringList("third"));
}

// A picture that runs past the paper is printed cut, as the preview shows;
// the first Print of such a picture says so, once.
TEST_F(PrintPreviewFormTest, APictureWiderThanThePaperIsSaidToPrintCutOnce)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        App::TBarCodeForm main(fakes.services);
        auto *value = main.findChild<QPlainTextEdit *>("value");
        auto *preview = main.findChild<QAbstractButton *>("previewButton");
        auto *print = main.findChild<QAbstractButton *>("printButton");
        const QString notice = "The picture does not fit on the paper; it is printed cut.";
        // Each modal run of the preview presses its Print button this many times.
        int presses = 2;
        fakes.onModal = [&](QWidget &window) {
            // The loop presses the preview's own Print button, not the main form's.
            for (int i = 0; i < presses; ++i)
                window.findChild<QAbstractButton *>("printButton")->click();
        };
        // 84 bytes at scale 8 still fit beside the 100 mm position; 85 do not.
        value->setPlainText(QString(84, QLatin1Char('a')));
        // 84 bytes still fit, so two prints add no notice.
        preview->click();
        print->click();
        EXPECT_TRUE(fakes.messages.messages.isEmpty());
        value->setPlainText(QString(85, QLatin1Char('a')));
        preview->click();
        print->click();
        // Two prints of the 85-byte picture produce a single notice.
        EXPECT_EQ(fakes.messages.messages, QStringList(notice)); // two prints, one notice
        print->click();                                           // the same picture again
        EXPECT_EQ(fakes.messages.messages.size(), 1);
        // Three modal runs of two presses each make six jobs, so the cut picture is printed every
        // time.
        EXPECT_EQ(fakes.printers.jobs.size(), 6);                 // printed all the same
        value->setPlainText(QString(90, QLatin1Char('a')));
        preview->click();
        // A new 90-byte picture counts as a different picture, so its first Print gives the notice
        // again.
        presses = 1;
        print->click();
        EXPECT_EQ(fakes.messages.messages, QStringList({notice, notice}));
        // Nothing printed, nothing said.
        value->setPlainText(QString(95, QLatin1Char('a')));
        preview->click();
        // When the printer refuses, only the failure message appears and no third notice is added.
        fakes.printers.refuse = true;
        print->click();
        EXPECT_EQ(fakes.messages.messages.last(), "Unable to print... No Printer available.");
        EXPECT_EQ(fakes.messages.messages.count(notice), 2);
    }
    std::filesystem::current_path(previous);
}

TEST_F(PrintPreviewFormTest, AChosenQueueThatHasGonePrintsNowhere)
{
    auto form = open();
    // Index 2 is "second", which then disappears from the list, so nothing is printed and the
    // message appears.
    component<QComboBox>(*form, "printer")->setCurrentIndex(2); // "second"
    fakes.printers.names = {"first", "third"};                   // removed meanwhile
    component<QAbstractButton>(*form, "printButton")->click();
    EXPECT_TRUE(fakes.printers.jobs.isEmpty());
    EXPECT_EQ(fakes.messages.messages, QStringList("Unable to print... No Printer available."));
}
