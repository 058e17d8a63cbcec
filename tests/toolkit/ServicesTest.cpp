/*
 * Exercises the toolkit's service helpers through Qt and GoogleTest: the save dialog's suffix
 * following its file-type filter, the message text of exceptions, the installing of Qt's own
 * translations, the MIME payload of a dragged picture, and the modal loop that runs a window. Each
 * test builds its own Qt objects and checks what they report. The translation test skips when the
 * German catalogue is absent. The modal test relies on timers queued before the loop starts.
 */
#include "toolkit/QtServices.h"

#include "toolkit/MessageService.h"
#include "toolkit/QtTranslations.h"
#include "tests/common/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

TEST(ServicesTest, TheSaveDialogsSuffixFollowsTheChosenFilter)
{
    const auto dialog = Toolkit::QtFileDialogService::makeSaveDialog(
        {"JPeg Image (*.jpg);;Bitmap (*.bmp)", "jpg", QString()});
    // The non-native dialog is a Qt widget tree, so its file-type combo box can be found by object
    // name and driven with key clicks.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QTest::keyClick(types, Qt::Key_Down); // the user picks "Bitmap"
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(dialog->defaultSuffix(), "bmp");
    QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");

    // A filter gives a suffix only when it names exactly one extension; a wildcard, several
    // patterns or no pattern at all give an empty suffix.
    const struct { const char *filter; const char *suffix; } cases[] = {
        {"Bitmap (*.bmp)", "bmp"}, {"JPeg Image (*.jpg)", "jpg"}, {"All (*)", ""},
        {"Pictures (*.bmp *.jpg)", ""}, {"nothing", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Toolkit::suffixOfFilter(c.filter), c.suffix) << c.filter;
}

TEST(ServicesTest, AFailedAllocationReadsOutOfMemory)
{
    EXPECT_EQ(Toolkit::MessageService::messageOf(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(Toolkit::MessageService::messageOf(std::runtime_error("Page exceeded.")),
              "Page exceeded.");
}

TEST(ServicesTest, QtsOwnTextsComeInTheUsersLanguage)
{
    const QString folder = Toolkit::qtTranslationsFolder();
    // The expected strings depend on the German catalogue, so without it the test is skipped
    // rather than failed.
    if (!QFileInfo::exists(folder + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
    // A locale with no catalogue reports false and leaves Qt's texts as they are; German then
    // reports true, and both a platform-theme and a text-control string come out in German.
    EXPECT_FALSE(Toolkit::installQtTranslations(QLocale(QLocale::Sanskrit), folder));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_TRUE(Toolkit::installQtTranslations(QLocale("de_DE"), folder));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), "&Kopieren");
}

TEST(ServicesTest, ADragCarriesThePictureAsPngBmpAndAFile)
{
    TestSupport::TempDir dir;
    // A 37 x 29 white picture with a black diagonal from (0,0) to (28,28); the odd, non-square
    // size keeps a transposed or cropped decode from comparing equal.
    QImage picture(37, 29, QImage::Format_RGB888);
    picture.fill(Qt::white);
    for (int i = 0; i < 29; ++i)
        picture.setPixelColor(i, i, Qt::black);
    const std::unique_ptr<QMimeData> data(
        Toolkit::pictureMimeData(picture, QString::fromStdString(dir.path().string())));
    // Each encoding is decoded back and compared in RGB888, the picture's own format, because
    // decoding may yield another pixel format.
    for (const char *type : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(type);
        const QImage decoded = QImage::fromData(data->data(type));
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB888), picture);
    }
    // The leading bytes show that each entry holds that encoding, not merely some decodable image.
    EXPECT_TRUE(data->data("image/png").startsWith("\x89PNG"));
    EXPECT_TRUE(data->data("image/bmp").startsWith("BM"));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()), picture);
    ASSERT_EQ(data->urls().size(), 1);
    const QString file = data->urls()[0].toLocalFile();
    EXPECT_EQ(file, QString::fromStdString(dir.file("QR Code.png")));
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB888), picture);
    EXPECT_TRUE(data->hasFormat("text/uri-list"));

    // With no folder to write into, the pictures are still carried.
    const std::unique_ptr<QMimeData> noFile(Toolkit::pictureMimeData(picture, "/proc/none"));
    EXPECT_TRUE(noFile->urls().isEmpty());
    EXPECT_TRUE(noFile->hasFormat("image/png"));
}

TEST(ServicesTest, AModalWindowRunsAnEventLoopOfItsOwnUntilItIsClosedHiddenOrDestroyed)
{
    // Each of the three ways a window can end must make runModal return.
    enum class End { Close, Hide, Destroy };
    for (const End end : {End::Close, End::Hide, End::Destroy}) {
        SCOPED_TRACE(int(end));
        // QPointer turns null when the Destroy case deletes the window, so every later use checks
        // it first.
        QPointer<QWidget> window = new QWidget;
        int loopLevel = 0;
        bool modal = false;
        bool ended = false;
        bool timedOut = false;
        // Queued before runModal starts, this fires inside the modal loop: it records the loop
        // depth and modality, then queues a second timer that ends the window, so the window is
        // seen open for at least one pass of the loop.
        QTimer::singleShot(0, qApp, [&] {
            loopLevel = QThread::currentThread()->loopLevel();
            modal = window && window->isVisible() && QApplication::activeModalWidget() == window;
            if (window)
                window->showMinimized(); // still open
            QTimer::singleShot(0, qApp, [&] {
                ended = true;
                if (!window)
                    return;
                if (end == End::Close)
                    window->close();
                else if (end == End::Hide)
                    window->hide();
                else
                    delete window;
            });
        });
        // Should the loop never end, the test fails instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit();
        });
        // After 20 s it asks the application's event loops to exit, which lets runModal return and
        // the hang be reported as a failure.
        watchdog.start(20000);
        Toolkit::runModal(*window);
        // Level 1 means exactly one event loop was running when the callback fired: the one
        // runModal started.
        EXPECT_EQ(loopLevel, 1); // an event loop, not a spin of processEvents
        EXPECT_TRUE(modal);
        EXPECT_TRUE(ended) << "returned while the window was open";
        EXPECT_FALSE(timedOut);
        // Close and Hide leave the window alive; it must be hidden by then, and it is deleted
        // here.
        if (window) {
            EXPECT_FALSE(window->isVisible());
            delete window;
        }
    }
}
