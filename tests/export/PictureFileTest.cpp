/*
 * Tests saving preview pictures with savePicture. The format comes from the file name's ending,
 * BMP bytes are checked exactly, and saved files are decoded back to their QR text. An existing
 * file is replaced whole, and a refused or failed save leaves no file behind. The helpers make a
 * preview at scale 2, capture a save's UserError message, and count a folder's entries.
 */
#include "export/PictureFile.h"

#include "base/UserError.h"
#include "export/Bmp.h"
#include "export/Jpeg.h"
#include "symbol/PreviewPipeline.h"
#include "tests/common/QrReader.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Export;
using Symbol::RgbImage;
using Symbol::SymbolStatus;
using TestSupport::readFileBytes;
using TestSupport::TempDir;

namespace {

// A status other than Ok is recorded as a test failure, but the picture is still returned so the
// test can go on.
RgbImage preview(const char *text)
{
    RgbImage picture;
    EXPECT_EQ(Symbol::makePreviewImage(text, 2, picture), SymbolStatus::Ok);
    return picture;
}

// Returns an empty string when savePicture returns normally, and the UserError message otherwise.
std::string errorOf(const RgbImage &image, const std::string &fileName)
{
    try {
        savePicture(image, fileName);
    } catch (const Base::UserError &error) {
        return error.what();
    }
    return {};
}

std::size_t filesIn(const std::filesystem::path &dir)
{
    // Counts every entry the iterator yields, whether file, folder or link.
    return std::distance(std::filesystem::directory_iterator(dir),
                         std::filesystem::directory_iterator());
}

} // namespace

TEST(PictureFileTest, LastFourCharactersUpperCasedDecideTheFormat)
{
    struct Case { const char *name; const PictureFormat *format; };
    // Only the last four characters count, in any case, so ".bmp" alone qualifies. "dir.bmp/a.jPg"
    // is JPEG even though a folder in its path ends in .bmp. ".jpeg", a trailing space, and names
    // shorter than four characters give null.
    const Case cases[] = {
        {"a.bmp", &BmpFormat}, {"a.BMP", &BmpFormat}, {"a.Bmp", &BmpFormat},
        {".bmp", &BmpFormat}, {"a.jpg", &JpegFormat}, {"a.JPG", &JpegFormat},
        {"dir.bmp/a.jPg", &JpegFormat}, {"a.jpeg", nullptr}, {"a.png", nullptr},
        {"a.txt", nullptr}, {"a.svg", nullptr}, {"a", nullptr}, {"bmp", nullptr},
        {"a.bmp ", nullptr}, {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureFormatFor(c.name), c.format);
    }
}

TEST(PictureFileTest, BmpHoldsThePreviewPixelsBottomRowFirst)
{
    // A 3 x 2 picture: rows of 9 bytes padded to 12 with zeros.
    const RgbImage image{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
    // The header gives a file size of 78 (54 header bytes plus 2 rows of 12) and pixel data at
    // offset 54. The info header has size 40, width 3, height 2, one plane and 24 bits per pixel.
    // The pixel data stores the bottom row (values 10 to 18) first, each pixel as blue, green,
    // red, with every row ending in three zero bytes.
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0,
        3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0,
    };
    EXPECT_EQ(encodeBmp(image), expected);
}

TEST(PictureFileTest, SavedFilesReadBackAsTheText)
{
    TempDir dir;
    const RgbImage picture = preview("saved picture");
    for (const char *name : {"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e.JPG"}) {
        SCOPED_TRACE(name);
        const std::string fileName = dir.file(name);
        savePicture(picture, fileName);
        const std::vector<unsigned char> bytes = readFileBytes(fileName);
        // A BMP file must decode to exactly the preview. JPEG is lossy, so for it only the first
        // byte and the QR text are compared.
        const bool bmp = pictureFormatFor(name) == &BmpFormat;
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], bmp ? 'B' : 0xFF);
        const RgbImage back = TestSupport::decodePictureFile(bytes);
        if (bmp) {
            EXPECT_EQ(back, picture);
        }
        EXPECT_EQ(TestSupport::readQr(back), "saved picture");
    }
    // Only the five saved files are left in the folder.
    EXPECT_EQ(filesIn(dir.path()), 5u);
}

TEST(PictureFileTest, ReplacesAnExistingFileWhole)
{
    TempDir dir;
    const std::string fileName = dir.file("old.bmp");
    // The old file is far longer than the new picture, so comparing the whole file shows that none
    // of its bytes remain.
    TestSupport::writeFileBytes(fileName, std::vector<unsigned char>(1000000, 7));
    const RgbImage picture = preview("new");
    savePicture(picture, fileName);
    EXPECT_EQ(readFileBytes(fileName), encodeBmp(picture));
}

TEST(PictureFileTest, RefusesAndWritesNothing)
{
    TempDir dir;
    const RgbImage picture = preview("x");
    struct Case { RgbImage image; std::string name; std::string message; };
    // Wrong endings and an empty picture are refused with their own messages. A missing folder, a
    // plain file where the folder should be, and /dev/full each fail with "Cannot create file" and
    // the file's name.
    const Case cases[] = {
        {picture, dir.file("a.jpeg"), "Pictures can be saved only as .bmp or .jpg files."},
        {picture, dir.file("a.png"), "Pictures can be saved only as .bmp or .jpg files."},
        {picture, dir.file("noextension"), "Pictures can be saved only as .bmp or .jpg files."},
        {RgbImage{}, dir.file("a.bmp"), "There is no picture to save."},
        {picture, dir.file("missing/a.bmp"), "Cannot create file " + dir.file("missing/a.bmp")},
        {picture, dir.file("plain/a.jpg"), "Cannot create file " + dir.file("plain/a.jpg")},
        {picture, dir.file("full.bmp"), "Cannot create file " + dir.file("full.bmp")},
        {picture, dir.file("full.jpg"), "Cannot create file " + dir.file("full.jpg")},
    };
    // A plain file where a folder should be: unwritable even for root.
    TestSupport::writeFileBytes(dir.file("plain"), {1, 2, 3});
    // A device that takes the file but none of its bytes: the failure comes
    // only when the picture is put in place.
    for (const char *name : {"full.bmp", "full.jpg"})
        std::filesystem::create_symlink("/dev/full", dir.file(name));
    // The cases run after the plain file and the links exist, which the last four cases depend on.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.image, c.name), c.message);
    }
    // The three entries left are "plain" and the two links, and "plain" still holds its bytes: no
    // failed save replaced or added a file.
    EXPECT_EQ(filesIn(dir.path()), 3u);
    EXPECT_EQ(readFileBytes(dir.file("plain")), (std::vector<unsigned char>{1, 2, 3}));
}
