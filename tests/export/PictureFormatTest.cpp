/*
 * Checks the export format table. Formats are found by name or file extension in any case. Each
 * format's writer announces the full size to a PictureSink once, before any byte, and its own
 * readBack turns those bytes into a grey image matching the raster. A refused picture leaves the
 * sink untouched. Only some formats carry a preview writer. Terminal text packs two module rows
 * into each line. RecordingSink is shared by these tests: its begin and write calls fill counters
 * and a byte buffer that the assertions compare once the writer returns.
 */
#include "export/PictureFormat.h"

#include "base/UserError.h"
#include "export/Bmp.h"
#include "export/Eps.h"
#include "export/Jpeg.h"
#include "export/PictureSink.h"
#include "export/Png.h"
#include "export/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Export;

namespace {

// Records how a writer uses its sink.
class RecordingSink : public PictureSink
{
public:
    void begin(std::uint64_t size) override
    {
        ++begins;
        announced = size;
        // Once true it stays true, so together with begins == 1 it shows that the single begin
        // came before every write.
        beganFirst = beganFirst || written == 0;
    }
    // Every chunk is kept so that readBack can parse the whole file, and written sums the sizes
    // for comparison with the announced total.
    void write(const std::uint8_t *data, std::size_t size) override
    {
        bytes.insert(bytes.end(), data, data + size);
        written += size;
    }

    int begins = 0;
    bool beganFirst = false;
    std::uint64_t announced = 0;
    std::uint64_t written = 0;
    std::vector<std::uint8_t> bytes;
};

} // namespace

TEST(PictureFormatTest, EveryNameAndExtensionFindsItsFormatInAnyCase)
{
    struct Case { const char *name; const char *format; };
    // One format can have several names: "TXT" finds utf8 and "JPEG" finds jpg, so the expected
    // format name need not be the name looked up.
    const Case cases[] = {
        {"png", "png"}, {"SVG", "svg"}, {"Pdf", "pdf"}, {"eps", "eps"}, {"utf8", "utf8"},
        {"TXT", "utf8"}, {"Ansi", "ansi"}, {"bmp", "bmp"}, {"jpg", "jpg"}, {"JPEG", "jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PictureFormat *format = formatNamed(c.name);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->name, c.format);
        // The extension is taken from the last path component, so the dot in "dir.x" is passed
        // over.
        EXPECT_EQ(formatOfName(std::string("dir.x/a.") + c.name), format);
    }
    // Names match whole, apart from case: a trailing space or a full file name finds nothing.
    for (const char *name : {"gif", "", "png ", "a.png"})
        EXPECT_FALSE(formatNamed(name)) << name;
    // No dot, an unknown extension, a dot only in a directory, a trailing dot or a leading-dot
    // directory all fail.
    for (const char *file : {"a", "a.gif", "dir.png/a", "a.png.", ".png/b"})
        EXPECT_FALSE(formatOfName(file)) << file;
    // No name stands for two formats.
    std::set<std::string_view> names;
    for (const PictureFormat *format : formats())
        for (std::string_view name : format->names)
            EXPECT_TRUE(names.insert(name).second) << name;
}

TEST(PictureFormatTest, EveryFormatBeginsItsSinkOnceAndReadsBackItsOwnModules)
{
    const Appearance look;
    for (const PictureFormat *format : formats()) {
        SCOPED_TRACE(format->name);
        const Symbol::SymbolRaster raster =
            format->raster("https://www.orvane.example/", {Symbol::Level::M, false, 2}, look, 3);
        ASSERT_EQ(raster.status(), Symbol::SymbolStatus::Ok);
        // Painted formats keep the requested scale of 3; the others get a raster of 1 pixel a
        // module.
        EXPECT_EQ(raster.scale(), format->painted ? 3 : 1);
        RecordingSink sink;
        format->write({raster, look, 3}, sink);
        EXPECT_EQ(sink.begins, 1);
        EXPECT_TRUE(sink.beganFirst);
        EXPECT_EQ(sink.announced, sink.written);
        // readBack is asked for 4 pixels a module, so pixel (x * 4 + 2, y * 4 + 2) is a module's
        // centre. A grey below 128 counts as dark.
        const std::optional<ReadBack> read = format->readBack(sink.bytes, {raster.modules(), 4});
        ASSERT_TRUE(read);
        ASSERT_EQ(read->image.width, raster.modules() * 4);
        if (format->painted) {
            EXPECT_EQ(read->width, raster.side());
        }
        // The centre of every module, with the JPEG trip's blur allowed for.
        for (int y = 0; y < raster.modules(); ++y)
            for (int x = 0; x < raster.modules(); ++x)
                ASSERT_EQ(read->image.at(x * 4 + 2, y * 4 + 2) < 128, raster.isDark(x, y))
                    << "module " << x << "," << y;
    }
}

TEST(PictureFormatTest, ARefusedPictureNeverBeginsItsSink)
{
    Appearance translucent;
    // Alpha 128 makes the foreground translucent, which EPS refuses with a UserError.
    translucent.foreground = {0, 0, 0, 128};
    const Symbol::SymbolRaster raster("x", 1);
    RecordingSink sink;
    EXPECT_THROW(EpsFormat.write({raster, translucent, 1}, sink), Base::UserError);
    // The preview formats refuse a preview beyond the memory bound before
    // anything is written: here, one that cannot be made at all.
    const Symbol::SymbolRaster none("", 1);
    // The same sink serves both refusals, so zero begins and zero bytes afterwards show that
    // neither writer began it.
    EXPECT_THROW(JpegFormat.write({none, {}, 1}, sink), Base::UserError);
    EXPECT_EQ(sink.begins, 0);
    EXPECT_EQ(sink.written, 0u);
}

TEST(PictureFormatTest, OnlyBmpAndJpegSaveAPreviewAndOnlyBmpTheExactRaster)
{
    for (const PictureFormat *format : formats()) {
        // BMP and JPEG are the preview formats and have no default margin. Every other format
        // defaults to a margin of 4.
        const bool preview = format == &BmpFormat || format == &JpegFormat;
        EXPECT_EQ(format->writePreview != nullptr, preview) << format->name;
        EXPECT_EQ(format->takes.symbolRaster, format == &BmpFormat) << format->name;
        EXPECT_EQ(format->defaultMargin, preview ? 0 : 4) << format->name;
    }
}

TEST(PictureFormatTest, TerminalTextIsTwoModuleRowsALine)
{
    const Symbol::SymbolRaster raster(Symbol::ModuleMatrix::fromArt("X . X \n"
                                                                    ". X . \n"
                                                                    "X X . \n"),
                                      1);
    // Each line covers rows 0 and 1, then row 2 with an empty row below it. Column 0 is dark above
    // only and gives an upper half block; column 1 is dark below only and gives a lower half
    // block.
    EXPECT_EQ(textOf(raster, false), "\u2580\u2584\u2580\n"
                                     "\u2580\u2580 \n");
    // The half row past the symbol stays blank either way.
    EXPECT_EQ(textOf(raster, true), "\u2584\u2580\u2584\n"
                                    "  \u2580\n");
}
