/*
 * Tests layoutCaption, which fits a caption with an ampersand marker into a button's room. It
 * should wrap to two lines before shrinking the font, and elide at SmallestCaptionPixels when
 * nothing fits. It also tests withoutMnemonic, which strips the marker from the text a reader
 * hears, and placeOnFace, which centres a glyph and its caption as one group.
 */
#include "toolkit/CaptionLayout.h"

#include "tests/common/FakeServices.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

using Toolkit::layoutCaption;

namespace {

// A pixel size rather than a point size keeps the measurements independent of screen resolution.
QFont times(int pixels)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    return font;
}

// Every line, measured as drawn (the mnemonic shown), fits the room.
void expectFits(const Toolkit::CaptionLayout &layout, QSize room)
{
    // Lines are measured with Qt::TextShowMnemonic, so the marker counts as drawn, not as a
    // character; the height allows one metrics.height() per line.
    const QFontMetrics metrics(layout.font);
    for (const QString &line : layout.lines)
        EXPECT_LE(metrics.size(Qt::TextShowMnemonic, line).width(), room.width())
            << line.toStdString();
    EXPECT_LE(metrics.height() * layout.lines.size(), room.height());
    EXPECT_LE(layout.size.width(), room.width());
}

} // namespace

TEST(CaptionLayoutTest, TwoLinesComeBeforeASmallerSize)
{
    // pixels: the size expected, or for a Japanese caption (whose font the
    // system picks) the least size expected.
    struct Case { const char *caption; QSize room; int pixels; int lines; bool exact = true; };
    // Rooms of the main window's gradient buttons and the print window's
    // bitmap buttons, beside their 16 px glyphs.
    const Case cases[] = {
        {"&Help", {46, 35}, 16, 1},
        {"&Copy To Clipboard", {100, 35}, 16, 2},   // as large as its neighbours
        {"In &Zwischenablage kopieren", {100, 35}, 13, 2},
        {"Vergr\u00F6\u00DFern", {51, 27}, 11, 1},       // one word: smaller only
        {"\u30D8\u30EB\u30D7(&H)", {46, 35}, Toolkit::ReadableCaptionPixels, 2, false},
        {"\u30AF\u30EA\u30C3\u30D7\u30DC\u30FC\u30C9\u306B\u30B3\u30D4\u30FC(&C)", {100, 35}, Toolkit::ReadableCaptionPixels, 2, false},
    };
    for (const Case &c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        SCOPED_TRACE(caption.toStdString());
        // Every case starts from a 16 px font, so an expected size below 16 shows a shrink.
        const Toolkit::CaptionLayout layout = layoutCaption(caption, times(16), c.room);
        EXPECT_TRUE(layout.whole);
        if (c.exact)
            EXPECT_EQ(layout.font.pixelSize(), c.pixels);
        else
            EXPECT_GE(layout.font.pixelSize(), c.pixels);
        EXPECT_EQ(layout.lines.size(), c.lines);
        // Joining the lines and dropping blanks must give back the caption, so a wrap may drop
        // only the blank at the break, never a letter or the marker.
        EXPECT_EQ(layout.lines.join(QString()).remove(QLatin1Char(' ')),
                  QString(caption).remove(QLatin1Char(' ')));
        // A word is kept whole where a blank or a parenthesis allows.
        if (caption.contains(QLatin1Char('(')) && layout.lines.size() == 2
            && caption.indexOf(QLatin1Char('(')) <= 4) {
            // Where the caption's parenthesis is among its first five characters and two lines
            // were made, the parenthesised marker must open the second line instead of being
            // split.
            EXPECT_TRUE(layout.lines[1].startsWith(QLatin1Char('('))) << layout.lines[1].toStdString();
        }
        expectFits(layout, c.room);
    }
}

TEST(CaptionLayoutTest, ACaptionThatCannotFitIsElidedAtTheSmallestSize)
{
    // The room is too small for the caption at any size, so the layout must not be whole, must use
    // the smallest size and must end its single line with an ellipsis.
    const QSize room(30, 14);
    const Toolkit::CaptionLayout layout =
        layoutCaption(QStringLiteral("&Unbelievably long caption"), times(16), room);
    EXPECT_FALSE(layout.whole);
    EXPECT_EQ(layout.font.pixelSize(), Toolkit::SmallestCaptionPixels);
    ASSERT_EQ(layout.lines.size(), 1); // no height for two
    EXPECT_TRUE(layout.lines[0].endsWith(QChar(0x2026))) << layout.lines[0].toStdString();
    EXPECT_LE(layout.size.width(), room.width());
}

TEST(CaptionLayoutTest, AReaderHearsTheCaptionWithoutItsMarker)
{
    // A doubled ampersand stands for one literal ampersand, so "&&&Both" keeps one and loses the
    // marker; a lone trailing ampersand is dropped.
    const struct { const char *caption; const char *heard; } cases[] = {
        {"&Copy To Clipboard", "Copy To Clipboard"}, {"Pre&view", "Preview"},
        {"Save && Print", "Save & Print"}, {"&&&Both", "&Both"}, {"End&", "End"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Toolkit::withoutMnemonic(QString::fromUtf8(c.caption)), c.heard) << c.caption;
}

TEST(CaptionLayoutTest, GlyphAndCaptionAreCentredTogether)
{
    const Toolkit::FacePlacement both =
        Toolkit::placeOnFace(QRect(0, 0, 100, 40), QSize(16, 16), 4, QSize(40, 17));
    // Glyph 16, gap 4 and caption 40 make a group 60 wide, left at (100 - 60) / 2 = 20; the glyph
    // top is (40 - 16) / 2 = 12, and the caption starts at 20 + 16 + 4 = 40, top (40 - 17) / 2 =
    // 11.
    EXPECT_EQ(both.glyph, QRect(20, 12, 16, 16));
    EXPECT_EQ(both.caption, QRect(40, 11, 40, 17));
    const Toolkit::FacePlacement alone =
        Toolkit::placeOnFace(QRect(10, 0, 100, 40), QSize(), 4, QSize(40, 34));
    EXPECT_TRUE(alone.glyph.isEmpty());
    // With no glyph no gap is added: the caption is centred alone, 10 + (100 - 40) / 2 = 40 across
    // and (40 - 34) / 2 = 3 down.
    EXPECT_EQ(alone.caption, QRect(40, 3, 40, 34));
}
