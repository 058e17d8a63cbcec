#include "toolkit/GmPreview.h"

#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using Toolkit::GmPreview;

TEST(GmPreviewTest, ZoomStaysWithinItsLimits)
{
    TestSupport::RecordingMessages messages;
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
    TestSupport::RecordingMessages messages;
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
    TestSupport::RecordingMessages messages;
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
    TestSupport::RecordingMessages messages;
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
    EXPECT_EQ(preview.print(nullptr, 1, 1), 0);
    EXPECT_EQ(messages.messages, QStringList("Unable to print... No Printer available."));
}
