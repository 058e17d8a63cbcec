// Batch mode: one picture a line, on every core, failures named by line.

#include "cli/Batch.h"
#include "tests/cli/Maker.h"
#include "tests/common/QrReader.h"

#include <gtest/gtest.h>

#include <fstream>

using TestSupport::Outcome;
using TestSupport::run;
using TestSupport::TempDir;

TEST(BatchTest, ALineThatFailsIsNamedAndTheOthersAreMade)
{
    TempDir dir;
    std::string input;
    for (int i = 1; i <= 40; ++i) {
        if (i == 17)
            input += std::string(1300, 'x') + "\n";
        else if (i == 23)
            input += std::string("cut\0short", 9) + "\n";
        else if (i == 20)
            input += "\r\n"; // an empty line makes nothing
        else
            input += "https://www.orvane.example/item/" + std::to_string(i) + "\r\n";
    }
    std::filesystem::create_directory(dir.file("out"));
    const Outcome outcome = run(dir, {"--batch", "--verify", "-o", "out/{n:3}.png"}, input);
    EXPECT_EQ(outcome.exitCode, 1);
    // The failing line is reported once; a NUL makes 8-bit data.
    EXPECT_EQ(outcome.err, "line 17: The text is too long for a QR Code symbol.\n");
    EXPECT_EQ(outcome.out, "");
    for (int i = 1; i <= 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "out/%03d.png", i);
        EXPECT_EQ(std::filesystem::exists(dir.file(name)), i != 17 && i != 20) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("out")),
                            std::filesystem::directory_iterator()), 38);
}

TEST(BatchTest, TextNamesNeverLeaveTheFolder)
{
    const struct { const char *line; const char *name; } cases[] = {
        {"../x", "out/_._x.svg"}, {"/etc/passwd", "out/_etc_passwd.svg"},
        {"....", "out/_....svg"}, {".", "out/_.svg"}, {"a\tb\x7f", "out/a_b_.svg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cli::batchName("out/{text}.svg", 1, c.line), c.name) << c.line;
    EXPECT_EQ(Cli::batchName("{n}-{n:5}-{text}", 42, std::string(150, 'y')),
              "42-00042-" + std::string(100, 'y'));
    // Cut at 100 bytes without splitting a character.
    EXPECT_EQ(Cli::batchName("{text}", 1, std::string(99, 'a') + "é"), std::string(99, 'a'));
}

TEST(BatchTest, InputFromAFile)
{
    TempDir dir;
    std::ofstream(dir.file("lines.txt")) << "alpha\nbeta\ngamma";
    const Outcome outcome =
        run(dir, {"--batch", "--input", "lines.txt", "-o", "{text}.bmp", "--scale", "2"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    for (const char *word : {"alpha", "beta", "gamma"})
        EXPECT_EQ(TestSupport::readQr(TestSupport::decodeBmpFile(
                      TestSupport::readFileBytes(dir.file(std::string(word) + ".bmp")))),
                  word);
}
