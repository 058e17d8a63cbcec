// Real printing through a private CUPS scheduler: the print preview window of
// the real main window sends its page to a queue, and the job's PDF is read
// back with Poppler's tools.

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"
#include "tests/print/PrivateCups.h"
#include "toolkit/PrinterService.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using TestSupport::commandOutput;

namespace {

struct PdfImage
{
    int width = 0;
    int height = 0;
    std::string encoding;
};

std::vector<PdfImage> imagesOf(const std::string &pdf)
{
    std::istringstream lines(commandOutput("pdfimages -list '" + pdf + "'"));
    std::vector<PdfImage> images;
    std::string line;
    std::getline(lines, line); // header
    std::getline(lines, line); // rule
    while (std::getline(lines, line)) {
        std::istringstream row(line);
        std::string page, num, type, color, comp, bpc;
        PdfImage image;
        row >> page >> num >> type >> image.width >> image.height >> color >> comp >> bpc
            >> image.encoding;
        if (row)
            images.push_back(image);
    }
    return images;
}

// A field of pdfinfo's report, such as "Pages" or "Page size".
std::string pdfInfo(const std::string &pdf, const std::string &field)
{
    std::istringstream lines(commandOutput("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

// The bounding box, in millimetres, of the dark pixels of the page's upper
// part (the footer is left out), rendered at 150 dpi.
QRectF darkBoxMm(const std::string &pdf, const std::string &folder)
{
    const std::string out = folder + "/page";
    commandOutput("pdftoppm -r 150 -gray -singlefile '" + pdf + "' '" + out + "'");
    std::ifstream in(out + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    std::vector<unsigned char> pixels(std::size_t(width) * height);
    in.read(reinterpret_cast<char *>(pixels.data()), std::streamsize(pixels.size()));
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height * 3 / 4; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[std::size_t(y) * width + x] < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    const double mm = 25.4 / 150;
    return QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}

class CupsPrintingTest : public testing::Test
{
protected:
    CupsPrintingTest()
    {
        if (!cups.running())
            return;
        cups.addQueue("first");
        cups.addQueue("second");
        cups.setDefault("first");
    }

    // The spooled document of the job that follows `previous` on `queue`,
    // once the job is done and its document whole; empty when none comes.
    std::string nextDocument(const std::string &queue, int previous)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const int job = cups.newestJob(queue, "completed");
            if (job > previous)
                return cups.documentOf(job);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    TestSupport::PrivateCups cups;
    TestSupport::TempDir dir;
    Toolkit::NullServices fakes{QString::fromStdString(dir.file("orvane-qr.INI"))};
};

} // namespace

TEST_F(CupsPrintingTest, ChosenQueuePrintsThePreviewLosslesslyAtItsPlace)
{
    ASSERT_TRUE(cups.running()) << "cupsd could not be started";
    Toolkit::QtPrinterService printers;
    ASSERT_EQ(printers.printerNames(), QStringList({"first", "second"}));
    int modalRun = 0;
    QList<int> preselected;
    Toolkit::Services services{fakes.messages, fakes.fileDialog, fakes.clipboard, fakes.shell,
                               printers,
                               [&](QWidget &window) {
                                   auto *list = window.findChild<QComboBox *>("printer");
                                   preselected << list->currentIndex();
                                   // First "second", then "Default Printer".
                                   list->setCurrentIndex(modalRun++ == 0 ? 2 : 0);
                                   window.findChild<QAbstractButton *>("printButton")->click();
                               },
                               fakes.services.catalogPath, QString()};
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    App::TBarCodeForm main(services);
    std::filesystem::current_path(previous);
    const Symbol::RgbImage &picture = main.previewImage();

    main.findChild<QAbstractButton *>("printButton")->click();
    const std::string pdf = nextDocument("second", 0);
    ASSERT_FALSE(pdf.empty()) << "no job reached the queue 'second'";
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(pdfInfo(pdf, "Page size").find("(A4)"), std::string::npos) << pdfInfo(pdf, "Page size");
    const std::vector<PdfImage> images = imagesOf(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, picture.width);
    EXPECT_EQ(images[0].height, picture.height);
    EXPECT_NE(images[0].encoding, "jpeg"); // not compressed a second time
    const QRectF box = darkBoxMm(pdf, dir.path().string());
    EXPECT_NEAR(box.left(), 100, 0.5);
    EXPECT_NEAR(box.top(), 100, 0.5);
    EXPECT_NEAR(box.width(), picture.width * 25.4 / 96, 0.5);

    const int firstJob = cups.newestJob("second");
    main.findChild<QAbstractButton *>("printButton")->click();
    EXPECT_FALSE(nextDocument("second", firstJob).empty());
    EXPECT_EQ(preselected, QList<int>({1, 2}));
    EXPECT_EQ(cups.newestJob("first"), 0);
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
    EXPECT_TRUE(fakes.messages.messages.isEmpty());
}

// Queues come and go while the program runs: the queue the user picked is the
// one that prints, or nothing prints.
TEST_F(CupsPrintingTest, TheChosenQueueIsKeptByName)
{
    ASSERT_TRUE(cups.running()) << "cupsd could not be started";
    Toolkit::QtPrinterService printers;
    std::function<void(QWidget &)> onModal;
    Toolkit::Services services{fakes.messages, fakes.fileDialog, fakes.clipboard, fakes.shell,
                               printers, [&](QWidget &window) { onModal(window); },
                               fakes.services.catalogPath, QString()};
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    App::TBarCodeForm main(services);
    std::filesystem::current_path(previous);
    const auto choose = [&](const QString &item, const std::function<void()> &meanwhile = {}) {
        QString preselected;
        onModal = [&](QWidget &window) {
            auto *list = window.findChild<QComboBox *>("printer");
            preselected = list->currentText();
            list->setCurrentIndex(list->findText(item));
            if (meanwhile)
                meanwhile();
            window.findChild<QAbstractButton *>("printButton")->click();
        };
        main.findChild<QAbstractButton *>("printButton")->click();
        return preselected;
    };

    EXPECT_EQ(choose("second"), "first"); // the system's default at first
    ASSERT_FALSE(nextDocument("second", 0).empty());
    cups.addQueue("alpha"); // sorts before the others
    EXPECT_EQ(choose("Default Printer"), "second");
    ASSERT_FALSE(nextDocument("second", 1).empty()); // "Default Printer" still means it
    EXPECT_EQ(cups.newestJob("alpha"), 0);

    // Removed after the window listed it and before Print is pressed.
    const int jobs = cups.jobCount();
    choose("first", [&] { cups.removeQueue("first"); });
    EXPECT_EQ(fakes.messages.messages, QStringList("Unable to print... No Printer available."));
    EXPECT_TRUE(fakes.messages.errors.isEmpty());
    // Nothing went anywhere: a job sent then would come before the next one,
    // which is waited for.
    const int before = cups.newestJob("second");
    choose("second");
    ASSERT_FALSE(nextDocument("second", before).empty());
    EXPECT_EQ(cups.jobCount(), jobs + 1);
    EXPECT_EQ(fakes.messages.messages.size(), 1);
}
