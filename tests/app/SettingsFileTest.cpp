/*
 * Exercises the settings functions on a real file in a per-test working directory. loadSettings
 * fills a SettingsRecord and the scale box from the file, captureScale takes a valid scale from
 * the box into the record, and saveSettings writes the record back with the box's current scale.
 * The record is 116 bytes long: a 32-bit scale stored low byte first, followed by bytes carried
 * through unchanged. Write failures and unusual file kinds must pass silently and leave what was
 * already there untouched.
 */
#include "app/SettingsFile.h"

#include "tests/common/AsNobody.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using Base::SettingsRecord;
using TestSupport::readFileBytes;
using TestSupport::writeFileBytes;

namespace {

// Runs each test inside its own temporary working directory.
class SettingsFileTest : public testing::Test
{
protected:
    SettingsFileTest()
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir.path());
    }
    ~SettingsFileTest() override { std::filesystem::current_path(m_previous); }

    TestSupport::TempDir dir;
    Toolkit::NullMessages messages;
    SettingsRecord record;
    QLineEdit scaleBox{"8"};

private:
    std::filesystem::path m_previous;
};

// Bytes that differ from one position to the next, so any shift or lost byte in a round trip
// shows.
std::vector<unsigned char> pattern(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

} // namespace

TEST_F(SettingsFileTest, FirstRunWritesScaleEightAndZeros)
{
    // With no file the box keeps its 8, and saving writes 116 bytes: 8 followed by zeros.
    App::loadSettings(record, scaleBox);
    EXPECT_EQ(scaleBox.text(), "8");
    App::saveSettings(record, scaleBox, messages);
    std::vector<unsigned char> expected(116, 0);
    expected[0] = 0x08;
    EXPECT_EQ(readFileBytes("Kivalo.cfg"), expected);
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(SettingsFileTest, ReadsTheLeadingBytesOfShortAndLongFiles)
{
    struct Case { std::vector<unsigned char> file; const char *box; };
    // An empty file gives 0; 0x2C 0x01 gives 0x012C = 300; four 0xFF bytes give -1. A fifth byte,
    // like 0xAA, lands in the record but not in the scale.
    const Case cases[] = {
        {{}, "0"},
        {{0x2C, 0x01}, "300"},                 // a partly filled scale
        {{0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {{0x10, 0x00, 0x00, 0x00, 0xAA}, "16"},
        {pattern(200), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.size());
        SettingsRecord fresh;
        writeFileBytes("Kivalo.cfg", c.file);
        App::loadSettings(fresh, scaleBox);
        const std::array<std::uint8_t, 116> bytes = fresh.toBytes();
        const std::vector<unsigned char> stored(bytes.begin(), bytes.end());
        std::vector<unsigned char> expected(116, 0);
        // Positions past the file's end stay zero, and bytes past 116 are dropped.
        std::copy_n(c.file.begin(), std::min<std::size_t>(116, c.file.size()), expected.begin());
        EXPECT_EQ(stored, expected);
        if (c.box) {
            EXPECT_EQ(scaleBox.text(), c.box);
        }
    }
}

TEST_F(SettingsFileTest, CarriedBytesComeBackUnchangedAndLongFilesShrinkTo116)
{
    const std::vector<unsigned char> original = pattern(200);
    writeFileBytes("Kivalo.cfg", original);
    App::loadSettings(record, scaleBox);
    scaleBox.setText("12");
    App::saveSettings(record, scaleBox, messages);
    std::vector<unsigned char> expected(original.begin(), original.begin() + 116);
    // Only the four scale bytes change, holding 12 low byte first; the other 112 bytes come from
    // the file's first 116.
    expected[0] = 12;
    expected[1] = expected[2] = expected[3] = 0;
    EXPECT_EQ(readFileBytes("Kivalo.cfg"), expected);
}

TEST_F(SettingsFileTest, BadScaleAtSaveIsShownOnceAndTheLastValidScaleIsStored)
{
    scaleBox.setText("5");
    App::captureScale(record, scaleBox, messages);
    scaleBox.setText("5x");
    // The bad text is reported once, and the scale from the earlier capture, 5, is what gets
    // saved.
    App::saveSettings(record, scaleBox, messages);
    EXPECT_EQ(messages.errors, QStringList("'5x' is not a valid integer value."));
    EXPECT_EQ(readFileBytes("Kivalo.cfg")[0], 5);
}

TEST_F(SettingsFileTest, UnwritableFileLosesNothingAndReportsNothing)
{
    // A folder named like the file: it can be neither opened nor replaced.
    std::filesystem::create_directory("Kivalo.cfg");
    // The folder has something inside it, so neither opening a file at that path nor renaming one
    // onto it can succeed.
    std::filesystem::create_directory("Kivalo.cfg/inside");
    App::loadSettings(record, scaleBox);
    EXPECT_EQ(scaleBox.text(), "8");
    App::saveSettings(record, scaleBox, messages);
    EXPECT_TRUE(std::filesystem::is_directory("Kivalo.cfg/inside"));
    EXPECT_TRUE(messages.errors.isEmpty());
    // A single entry in the folder means no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ReadOnlyFolderWritesTheFileInPlace)
{
    writeFileBytes("Kivalo.cfg", pattern(116));
    struct stat before;
    stat("Kivalo.cfg", &before);
    // Root writes into any folder: the test acts as an ordinary user.
    const auto save = [this] {
        // The folder is made read-only, so no new file can be created in it; the save must write
        // into the existing file.
        chmod(".", 0555);
        App::saveSettings(record, scaleBox, messages);
        chmod(".", 0755);
        return messages.errors.isEmpty() ? 0 : 1;
    };
    // As root, the folder and the file are handed to nobody, and the save runs as that user so the
    // folder's permissions apply.
    if (geteuid() == 0) {
        chown(".", TestSupport::Nobody, TestSupport::NoGroup);
        chown("Kivalo.cfg", TestSupport::Nobody, TestSupport::NoGroup);
        EXPECT_EQ(TestSupport::runAsNobody(save), 0);
    } else {
        EXPECT_EQ(save(), 0);
    }
    std::vector<unsigned char> expected(116, 0);
    expected[0] = 8;
    EXPECT_EQ(readFileBytes("Kivalo.cfg"), expected);
    struct stat after;
    stat("Kivalo.cfg", &after);
    EXPECT_EQ(after.st_ino, before.st_ino); // written where it is, not replaced
}

TEST_F(SettingsFileTest, SpecialFilesAndPlantedLinksAreLeftAlone)
{
    // A FIFO would hang a blocking open before the window appears.
    mkfifo("Kivalo.cfg", 0666);
    App::loadSettings(record, scaleBox);
    EXPECT_EQ(scaleBox.text(), "8");
    App::saveSettings(record, scaleBox, messages);
    EXPECT_TRUE(std::filesystem::is_fifo("Kivalo.cfg"));
    std::filesystem::remove("Kivalo.cfg");
    if (geteuid() != 0)
        return;
    // A link that another user planted where the program writes on its own.
    writeFileBytes("target", pattern(10));
    std::filesystem::create_symlink("target", "Kivalo.cfg");
    // The link is owned by uid 1, so it belongs to a different user from the one saving.
    lchown("Kivalo.cfg", 1, 1);
    App::saveSettings(record, scaleBox, messages);
    // The target keeps its bytes and the link itself is left in place.
    EXPECT_EQ(readFileBytes("target"), pattern(10));
    EXPECT_TRUE(std::filesystem::is_symlink("Kivalo.cfg"));
    EXPECT_TRUE(messages.errors.isEmpty());
}
