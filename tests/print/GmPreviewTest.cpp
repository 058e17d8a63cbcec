#include "toolkit/GmPreview.h"

#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using Toolkit::GmPreview;

TEST(GmPreviewTest, ZoomStaysWithinItsLimits)
{
    Toolkit::NullMessages messages;
    GmPreview preview(messages);
    EXPECT_EQ(preview.zoom(), 100);
    EXPECT_EQ(preview.zoomStep(), 10);
    preview.setZoom(1000);
    EXPECT_EQ(preview.zoom(), 400);
    preview.setZoom(1);
    EXPECT_EQ(preview.zoom(), 5);
}

TEST(GmPreviewTest, ClearLeavesOneEmptyCurrentPage)
{
    Toolkit::NullMessages messages;
    GmPreview preview(messages);
    preview.clear();
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(preview.footerText(1), "Page 1 of  1");
}

TEST(GmPreviewTest, PagePlacesThePictureInMillimetresAtNinetySixDpi)
{
    Toolkit::NullMessages messages;
    GmPreview preview(messages);
    preview.clear();
    preview.setMargins(5, 5, 5, 5);
    QImage picture(168, 168, QImage::Format_RGB888);
    picture.fill(Qt::black);
    preview.drawGraphic(picture, 100, 100, 1.0);

    // 4 pixels a millimetre: the paper is 840 x 1188 pixels.
    QImage page(840, 1188, QImage::Format_RGB888);
    page.fill(Qt::red);
    QPainter painter(&page);
    preview.paintPage(painter, QRectF(0, 0, 840, 1188), 1, true);
    painter.end();

    // 168 pixels at 96 per inch are 44.45 mm: 177.8 page pixels from 400.
    const auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 64; };
    EXPECT_FALSE(dark(398, 398));
    EXPECT_TRUE(dark(401, 401));
    EXPECT_TRUE(dark(576, 576));
    EXPECT_FALSE(dark(579, 579));
    // Margin guides: silver at 5 mm (20 pixels) from each edge, dotted.
    int silver = 0;
    for (int y = 100; y < 300; ++y)
        silver += page.pixelColor(20, y) == QColor(192, 192, 192);
    EXPECT_GT(silver, 30);
    EXPECT_LT(silver, 200);
    EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::white));
    // The footer text sits in the bottom margin, centred.
    bool footerInk = false;
    for (int y = 1168; y < 1188; ++y)
        for (int x = 380; x < 460; ++x)
            footerInk = footerInk || dark(x, y);
    EXPECT_TRUE(footerInk);
}

TEST(GmPreviewTest, PrintsOnlyExistingPagesAndNeedsAPrinter)
{
    TestSupport::TempDir dir;
    Toolkit::NullMessages messages;
    GmPreview preview(messages);
    preview.clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("out.pdf")));
    EXPECT_EQ(preview.print(&printer, 3, 1), 1);
    EXPECT_EQ(printer.docName(), "<document>");
    EXPECT_EQ(printer.colorMode(), QPrinter::Color);
    EXPECT_EQ(printer.duplex(), QPrinter::DuplexNone);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(preview.print(&printer, 5, 9), 0);
    EXPECT_EQ(preview.print(&printer, INT_MAX, INT_MIN), 1); // the widest range, its one page
    EXPECT_EQ(preview.print(nullptr, 1, 1), 0);
    EXPECT_EQ(messages.messages, QStringList("Unable to print... No Printer available."));
}

TEST(GmPreviewTest, APrintRangeIsCutToThePagesBeforeItIsWalked)
{
    struct Case { int from, to, pageCount; std::vector<int> pages; };
    const Case cases[] = {
        {1, 1, 1, {1}},
        {1, 5, 5, {1, 2, 3, 4, 5}},
        {5, 1, 5, {5, 4, 3, 2, 1}},
        {2, 4, 5, {2, 3, 4}},
        {-3, 2, 5, {1, 2}},
        {4, 9, 5, {4, 5}},
        {9, 4, 5, {5, 4}},
        {0, 0, 5, {}},
        {6, 9, 5, {}},
        {-9, -1, 5, {}},
        {3, 3, 0, {}},
        {INT_MIN, INT_MAX, 1, {1}},
        {INT_MAX, INT_MIN, 3, {3, 2, 1}},
        {INT_MAX, INT_MAX, 3, {}},
        {INT_MIN, INT_MIN, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " of " << c.pageCount);
        EXPECT_EQ(GmPreview::pagesToPrint(c.from, c.to, c.pageCount), c.pages);
    }
}

TEST(GmPreviewTest, APictureIsDrawnClippedToThePaper)
{
    Toolkit::NullMessages messages;
    GmPreview preview(messages);
    preview.clear();
    // 2000 pixels at 96 per inch are 529 mm: far beyond the paper from 100 mm.
    QImage picture(2000, 2000, QImage::Format_RGB888);
    picture.fill(Qt::black);
    preview.drawGraphic(picture, 100, 100, 1.0);

    // The paper, 2 pixels a millimetre, on a red canvas 40 pixels around it.
    QImage canvas(420 + 80, 594 + 80, QImage::Format_RGB888);
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    preview.paintPage(painter, QRectF(40, 40, 420, 594), 1, false);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(40 + 419, 40 + 300), QColor(Qt::black)); // on the paper
    for (const QPoint at : {QPoint(40 + 425, 40 + 300), QPoint(40 + 300, 40 + 600),
                            QPoint(499, 673)})
        EXPECT_EQ(canvas.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
}

TEST(GmPreviewTest, OnlyThePixelsOnThePaperAreDrawn)
{
    // At 96 per inch a pixel is 0.2645833 mm; the paper is 210 x 297 mm.
    struct Case { QSize picture; QPointF atMm; QRect expected; };
    const Case cases[] = {
        {{168, 168}, {100, 100}, {0, 0, 168, 168}},        // all of it
        {{26550, 26550}, {100, 100}, {0, 0, 416, 745}},    // 110 mm x 197 mm of it
        {{100, 100}, {-10, 0}, {37, 0, 63, 100}},           // starts left of the paper
        {{100, 100}, {300, 10}, {0, 0, 0, 0}},              // wholly beside it
    };
    for (const Case &c : cases) {
        const QRect shown = GmPreview::visiblePixels(c.picture, c.atMm, 25.4 / 96);
        EXPECT_EQ(shown.isEmpty() ? QRect() : shown, c.expected.isEmpty() ? QRect() : c.expected)
            << c.picture.width() << " at " << c.atMm.x();
    }
}

TEST(GmPreviewTest, APictureRunningPastThePaperIsToldFromOneThatFits)
{
    Toolkit::NullMessages messages;
    GmPreview preview(messages);
    preview.clear();
    EXPECT_FALSE(preview.cutsPicture(1)); // an empty page
    // From 100 mm, 110 mm of paper are left: 415 pixels at 96 per inch fit,
    // 416 reach past the edge.
    struct Case { QSize picture; QPointF atMm; bool cut; };
    const Case cases[] = {
        {{415, 10}, {100, 100}, false}, {{416, 10}, {100, 100}, true},
        {{10, 740}, {100, 100}, false}, {{10, 760}, {100, 100}, true},
        {{10, 10}, {-1, 100}, true},
    };
    for (const Case &c : cases) {
        preview.clear();
        QImage picture(c.picture, QImage::Format_RGB888);
        picture.fill(Qt::black);
        preview.drawGraphic(picture, c.atMm.x(), c.atMm.y(), 1.0);
        EXPECT_EQ(preview.cutsPicture(1), c.cut) << c.picture.width() << "x" << c.picture.height();
        EXPECT_FALSE(preview.cutsPicture(2)); // no such page
    }
}
