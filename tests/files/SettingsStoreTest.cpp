#include "files/SettingsStore.h"

#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using Base::SettingsRecord;
using TestSupport::readFileBytes;

TEST(SettingsStoreTest, TheRecordGoesOutAndComesBackAsItsHundredAndSixteenBytes)
{
    TestSupport::TempDir dir;
    const std::string path = dir.file("Kivalo.cfg");
    SettingsRecord record;
    record.scale = -2; // 0xFFFFFFFE, little-endian
    record.carriedBytes[111] = 0x7F;
    ASSERT_TRUE(Files::writeSettingsFile(path, record));
    std::vector<unsigned char> expected(116, 0);
    expected[0] = 0xFE;
    expected[1] = expected[2] = expected[3] = 0xFF;
    expected[115] = 0x7F;
    EXPECT_EQ(readFileBytes(path), expected);
    SettingsRecord back;
    ASSERT_TRUE(Files::readSettingsFile(path, back));
    EXPECT_EQ(back.scale, -2);
    EXPECT_EQ(back.carriedBytes, record.carriedBytes);
}

TEST(SettingsStoreTest, WhatCannotBeReadOrWrittenIsSaidAndChangesNothing)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    SettingsRecord record;
    record.scale = 9;
    for (const char *name : {"missing", "folder", "no/such/folder/Kivalo.cfg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Files::readSettingsFile(dir.file(name), record));
        EXPECT_EQ(record.scale, 9);
    }
    EXPECT_FALSE(Files::writeSettingsFile(dir.file("folder"), record));
    EXPECT_FALSE(Files::writeSettingsFile(dir.file("no/such/folder/Kivalo.cfg"), record));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    // A short file fills the record from its first byte.
    TestSupport::writeFileBytes(dir.file("short"), {3, 0});
    ASSERT_TRUE(Files::readSettingsFile(dir.file("short"), record));
    EXPECT_EQ(record.scale, 3);
}
