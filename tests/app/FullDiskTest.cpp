// A full disk never empties a file: the settings file, the catalogue and a
// picture are written onto a small file system that has no room left, and
// each old file must stay byte for byte, with no temporary file behind.

#include "app/SettingsFile.h"
#include "base/UserError.h"
#include "export/PictureFile.h"
#include "symbol/PreviewPipeline.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"
#include "toolkit/ProfileFile.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/mount.h>
#include <unistd.h>

using TestSupport::readFileBytes;
using TestSupport::writeFileBytes;
namespace fs = std::filesystem;

namespace {

// A tmpfs of its own, mounted over a temporary folder while the object lives.
class SmallDisk
{
public:
    explicit SmallDisk(const char *size)
    {
        mounted = geteuid() == 0
                  && mount("tmpfs", dir.path().c_str(), "tmpfs", 0,
                           (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            umount2(dir.path().c_str(), MNT_DETACH);
    }
    std::string file(const std::string &name) const { return dir.file(name); }

    // Fills the disk, then frees `spare` bytes of it.
    void fill(std::size_t spare)
    {
        std::ofstream filler(file("filler"), std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
        filler.close();
        fs::resize_file(file("filler"), fs::file_size(file("filler")) - spare);
    }

    TestSupport::TempDir dir;
    bool mounted = false;
};

std::vector<unsigned char> pattern(std::size_t size, int seed)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed);
    return bytes;
}

std::vector<unsigned char> catalogue(std::size_t size)
{
    std::string text = "[BarCodeForm]\nCaption=Old\n";
    while (text.size() < size)
        text += "Label" + std::to_string(text.size()) + "=padding padding padding\n";
    return {text.begin(), text.end()};
}

} // namespace

TEST(FullDiskTest, OldFilesStayByteForByte)
{
    SmallDisk disk("256k");
    if (!disk.mounted)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::vector<unsigned char> settings = pattern(116, 3);
    const std::vector<unsigned char> oldCatalogue = catalogue(10 * 1024);
    const std::vector<unsigned char> oldPicture = pattern(5000, 11);
    writeFileBytes(disk.file("Kivalo.cfg"), settings);
    writeFileBytes(disk.file("orvane-qr.INI"), oldCatalogue);
    writeFileBytes(disk.file("old.bmp"), oldPicture);
    Symbol::RgbImage picture;
    ASSERT_EQ(Symbol::makePreviewImage("full disk", 4, picture), Symbol::SymbolStatus::Ok);

    for (const std::size_t spare : {std::size_t(0), std::size_t(4096)}) {
        SCOPED_TRACE(spare);
        disk.fill(spare);
        // The settings file: silent.
        const fs::path previous = fs::current_path();
        fs::current_path(disk.dir.path());
        Toolkit::NullMessages messages;
        Base::SettingsRecord record;
        QLineEdit scaleBox("5");
        App::saveSettings(record, scaleBox, messages);
        fs::current_path(previous);
        EXPECT_TRUE(messages.errors.isEmpty());
        // The catalogue: "Unable to write to <path>".
        Toolkit::ProfileFile file(QString::fromStdString(disk.file("orvane-qr.INI")));
        try {
            file.writeStrings("BarCodeForm", {{"Caption", "New"}, {"Extra", QString(9000, 'x')}});
            ADD_FAILURE() << "no error";
        } catch (const Base::UserError &error) {
            EXPECT_EQ(error.what(), "Unable to write to " + disk.file("orvane-qr.INI"));
        }
        // A picture: "Cannot create file <name>".
        try {
            Export::savePicture(picture, disk.file("old.bmp"));
            ADD_FAILURE() << "no error";
        } catch (const Base::UserError &error) {
            EXPECT_EQ(error.what(), "Cannot create file " + disk.file("old.bmp"));
        }
        // With 4 KB free the 116 bytes fit and are written; the rest does not.
        if (spare == 0) {
            EXPECT_EQ(readFileBytes(disk.file("Kivalo.cfg")), settings);
        }
        EXPECT_EQ(readFileBytes(disk.file("orvane-qr.INI")), oldCatalogue);
        EXPECT_EQ(readFileBytes(disk.file("old.bmp")), oldPicture);
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(disk.dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Kivalo.cfg", "filler", "old.bmp",
                                                   "orvane-qr.INI"}));
        fs::remove(disk.file("filler"));
    }
}
