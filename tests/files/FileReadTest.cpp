/*
 * Checks that Files::readRegularFile returns at most `limit` bytes of a regular file, either
 * directly or through a link. It returns no value for a FIFO, a folder, a missing name or a
 * device, and it returns at once even for the FIFO nobody writes.
 */
#include "files/FileRead.h"

#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

TEST(FileReadTest, OnlyRegularFilesAreReadAndNeverHang)
{
    TestSupport::TempDir dir;
    TestSupport::writeFileBytes(dir.file("plain"), {'a', 'b', 'c', 'd'});
    mkfifo(dir.file("pipe").c_str(), 0666); // no writer: a blocking open would hang
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink(dir.file("plain"), dir.file("link"));
    struct Case { std::string name; std::size_t limit; std::optional<std::string> expected; };
    const Case cases[] = {
        {"plain", 100, "abcd"}, {"plain", 2, "ab"}, {"link", 100, "abcd"},
        {"pipe", 100, std::nullopt}, {"folder", 100, std::nullopt},
        {"missing", 100, std::nullopt}, {"/dev/zero", 100, std::nullopt},
    };
    for (const Case &c : cases) {
        // Names that start with a slash are used as given, so /dev/zero is read in place.
        const std::string path = c.name[0] == '/' ? c.name : dir.file(c.name);
        EXPECT_EQ(Files::readRegularFile(path, c.limit), c.expected) << c.name;
    }
}
