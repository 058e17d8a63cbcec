// Small and scaled screens: no window needs more room than a 1024 x 768
// screen at scale factor 2 gives it, a picture larger than its area scrolls
// (by the keyboard too), the print window's Print and Close stay in view, and
// the picture can be dragged out. The editor follows each paragraph's
// direction.

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "tests/app/MainWindowTest.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// 1024 x 768 at scale factor 2.
const QSize SmallestScreen(512, 384);

class SmallScreenTest : public TestSupport::MainWindowTest
{
protected:
    SmallScreenTest() { fakes.printers.names = {"office"}; }

    void openShown(QSize size)
    {
        open().resize(size);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

} // namespace

TEST_F(SmallScreenTest, NoWindowNeedsMoreThanTheSmallestScreen)
{
    openShown({800, 726});
    EXPECT_LE(form->minimumSizeHint().width(), SmallestScreen.width());
    EXPECT_LE(form->minimumSizeHint().height(), SmallestScreen.height());
    fakes.onModal = [](QWidget &window) {
        window.show();
        EXPECT_LE(window.minimumSizeHint().width(), SmallestScreen.width());
        EXPECT_LE(window.minimumSizeHint().height(), SmallestScreen.height());
    };
    component<QAbstractButton>("printButton")->click();
    EXPECT_EQ(fakes.modalRuns, 1);
}

TEST_F(SmallScreenTest, APictureLargerThanItsAreaScrollsByTheKeyboard)
{
    openShown(SmallestScreen);
    auto *image = component<Toolkit::ImageControl>("image");
    // At scale 8 the design text's picture fits: Tab passes the picture by.
    component<QLineEdit>("scale")->setText("4");
    component<QAbstractButton>("previewButton")->click();
    component<QPlainTextEdit>("value")->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "previewButton");

    component<QLineEdit>("scale")->setText("20");
    component<QAbstractButton>("previewButton")->click();
    QCoreApplication::processEvents(); // the scroll bars come with the next event round
    ASSERT_GT(image->picture().width(), image->viewport()->width());
    EXPECT_TRUE(image->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(image->verticalScrollBar()->isVisible());
    EXPECT_EQ(image->pictureRect().topLeft(), QPoint(0, 0)); // unscaled, top-left
    EXPECT_EQ(image->pictureRect().size(), image->picture().size());
    // Now Tab stops at the picture, between the text and Preview, and the
    // arrows and page keys move it.
    component<QPlainTextEdit>("value")->setFocus();
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "image");
    press(Qt::Key_Right);
    press(Qt::Key_PageDown);
    EXPECT_GT(image->horizontalScrollBar()->value(), 0);
    EXPECT_GT(image->verticalScrollBar()->value(), 0);
    EXPECT_EQ(image->pictureRect().topLeft(),
              QPoint(-image->horizontalScrollBar()->value(), -image->verticalScrollBar()->value()));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "previewButton");
    // A new picture starts again from its top-left corner.
    component<QLineEdit>("scale")->setText("21");
    component<QAbstractButton>("previewButton")->click();
    EXPECT_EQ(image->pictureRect().topLeft(), QPoint(0, 0));
}

TEST_F(SmallScreenTest, PrintAndCloseStayInViewAndTheFocusScrollsTheStrip)
{
    openShown({800, 726});
    fakes.onModal = [](QWidget &window) {
        window.resize(SmallestScreen);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_LE(window.width(), SmallestScreen.width());
        for (const char *name : {"printButton", "Button1"}) {
            const QWidget *button = window.findChild<QWidget *>(name);
            const QRect onWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.rect().contains(onWindow)) << name;
        }
        // Every control of the strip is brought into view when it gets the
        // focus, by Tab or by its label's accelerator.
        auto *strip = window.findChild<QWidget *>("Panel3");
        const auto inView = [&](const char *name) {
            const QWidget *w = window.findChild<QWidget *>(name);
            const QRect visible = w->visibleRegion().boundingRect();
            // Whole, or as much as the strip's width shows.
            return visible.width() >= std::min(w->width(), strip->width() - 260 - 8)
                   && visible.height() == w->height()
                   && QRect(w->mapTo(strip, visible.topLeft()), visible.size()).right()
                          < window.findChild<QWidget *>("Panel1")->x();
        };
        // As a label's accelerator gives it: straight to the control.
        window.findChild<QWidget *>("printer")->setFocus(Qt::ShortcutFocusReason);
        EXPECT_TRUE(inView("printer"));
        const char *order[] = {"fromPage", "toPage", "zoomIn", "zoomOut", "printer"};
        window.findChild<QWidget *>("fromPage")->setFocus();
        for (const char *name : order) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
            EXPECT_TRUE(inView(name)) << name;
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Button1");
    };
    component<QAbstractButton>("printButton")->click();
    EXPECT_EQ(fakes.modalRuns, 1);
}

TEST_F(SmallScreenTest, ThePictureIsDraggedOutWithTheMouse)
{
    openShown({800, 726});
    auto *image = component<Toolkit::ImageControl>("image");
    QWidget *surface = image->viewport();
    // A click without a move drags nothing; nor does a press beside the picture.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, 10));
    const QPoint beside(image->picture().width() + 20, 10);
    QTest::mousePress(surface, Qt::LeftButton, {}, beside);
    QTest::mouseMove(surface, beside + QPoint(40, 40));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, beside + QPoint(40, 40));
    EXPECT_TRUE(fakes.clipboard.drags.isEmpty());

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(surface, QPoint(10 + QApplication::startDragDistance() + 2, 12));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(30, 12));
    ASSERT_EQ(fakes.clipboard.drags.size(), 1);
    EXPECT_EQ(fakes.clipboard.drags[0], image->picture());
    EXPECT_TRUE(fakes.clipboard.images.isEmpty()); // the clipboard is left alone
}

TEST_F(SmallScreenTest, EachParagraphOfTheEditorRunsInItsOwnDirection)
{
    openShown({800, 726});
    auto *editor = component<QPlainTextEdit>("value");
    editor->setPlainText(QString::fromUtf8("https://example.org\nمرحبا بالعالم\nשלום עולם\n123 abc"));
    QCoreApplication::processEvents();
    const auto startX = [editor](int paragraph) {
        QTextCursor cursor(editor->document()->findBlockByNumber(paragraph));
        return editor->cursorRect(cursor).x();
    };
    const int width = editor->viewport()->width();
    EXPECT_LT(startX(0), width / 4);      // from the left edge
    EXPECT_GT(startX(1), width * 3 / 4);  // from the right edge
    EXPECT_GT(startX(2), width * 3 / 4);
    EXPECT_LT(startX(3), width / 4);
    // Back to left-to-right text only: all from the left, and not justified,
    // which costs time in proportion to a paragraph's length on each of its
    // lines (a text of millions of characters would take hours to show).
    const auto justified = [editor] {
        return bool(editor->document()->defaultTextOption().alignment() & Qt::AlignJustify);
    };
    editor->setPlainText("left\nto right");
    QCoreApplication::processEvents();
    EXPECT_LT(startX(1), width / 4);
    EXPECT_FALSE(justified());
    editor->setPlainText(QString(20000, 'x'));
    QCoreApplication::processEvents();
    EXPECT_LT(startX(0), width / 4);
    EXPECT_FALSE(justified());
}
