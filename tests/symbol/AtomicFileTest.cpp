/*
 * Tests AtomicFile, which leaves the target untouched until commit() replaces it, including when
 * the object is destroyed or fails to be created. filesIn counts directory entries to show that no
 * side file is left behind in any of these cases.
 */
#include "symbol/AtomicFile.h"

#include "tests/common/TempDir.h"
#include "toolkit/UserError.h"

#include <gtest/gtest.h>

#include <filesystem>

using Symbol::AtomicFile;
using TestSupport::readFileBytes;

namespace {

std::size_t filesIn(const std::filesystem::path &dir)
{
    return std::distance(std::filesystem::directory_iterator(dir),
                         std::filesystem::directory_iterator());
}

} // namespace

TEST(AtomicFileTest, CommitReplacesTheFileWithEverythingWritten)
{
    TestSupport::TempDir dir;
    const std::string name = dir.file("out.bin");
    TestSupport::writeFileBytes(name, {9, 9, 9});
    // Small pieces go through the buffer, large ones straight to the file.
    std::vector<unsigned char> expected;
    {
        AtomicFile file(name, 0);
        // The sizes mix pieces below and above 262144 bytes, including exactly that size, and each
        // piece is filled with its own size's low byte.
        for (std::size_t size : {1u, 300000u, 5u, 70000u, 262144u, 3u}) {
            const std::vector<std::uint8_t> piece(size, std::uint8_t(size));
            file.write(piece.data(), piece.size());
            expected.insert(expected.end(), piece.begin(), piece.end());
        }
        // Before commit the old three bytes are still what the file holds.
        EXPECT_EQ(readFileBytes(name), (std::vector<unsigned char>{9, 9, 9}));
        file.commit();
    }
    EXPECT_EQ(readFileBytes(name), expected);
    // A single entry means the temporary copy was renamed over the target, not left beside it.
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(AtomicFileTest, WithoutCommitNothingChanges)
{
    TestSupport::TempDir dir;
    const std::string name = dir.file("keep.bin");
    TestSupport::writeFileBytes(name, {1, 2, 3});
    {
        AtomicFile file(name, 1000);
        const std::uint8_t byte = 7;
        file.write(&byte, 1);
    } // an error between writing and committing ends here
    EXPECT_EQ(readFileBytes(name), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(AtomicFileTest, UncreatableFileIsReported)
{
    TestSupport::TempDir dir;
    // The folder "missing" does not exist, so creation must fail with a UserError.
    const std::string name = dir.file("missing/out.bin");
    try {
        AtomicFile file(name, 10);
        ADD_FAILURE() << "no error";
    } catch (const Toolkit::UserError &error) {
        EXPECT_EQ(error.what(), "Cannot create file " + name);
    }
    // The failed constructor must leave the folder empty.
    EXPECT_EQ(filesIn(dir.path()), 0u);
}
