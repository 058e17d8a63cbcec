#include "toolkit/ProfileFile.h"
#include "toolkit/ProfileText.h"
#include "toolkit/UserError.h"

#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using Toolkit::readProfileString;
using Toolkit::writeProfileStrings;

TEST(ProfileTest, ReadingRules)
{
    const std::string cut(2046, 'a');
    struct Case { std::string content; const char *section; const char *key;
                  std::optional<std::string> value; };
    const Case cases[] = {
        {"[Form]\nLabel1=Scale:\n", "Form", "Label1", "Scale:"},
        {"[Form]\nLabel1=Scale:\n", "Form", "Label2", std::nullopt},
        {"[Form]\nLabel1=Scale:\n", "Other", "Label1", std::nullopt},
        {"", "Form", "Label1", std::nullopt},
        {"[Form]\nLabel1=\n", "Form", "Label1", ""},
        {"[Form]\r\nLabel1=\"  quoted  \"\r\n", "Form", "Label1", "  quoted  "},
        {"[Form]\nLabel1='single'\n", "Form", "Label1", "single"},
        {"[Form]\nLabel1=\"unpaired\n", "Form", "Label1", "\"unpaired"},
        {"[Form]\nLabel1=\"\"twice\"\"\n", "Form", "Label1", "\"twice\""},
        {"[Form]\n  Label1  =   blanks around \t\n", "Form", "Label1", "blanks around"},
        {"[fORM]\nlabel1=any case\n", "Form", "LABEL1", "any case"},
        {" [ Form ] \nLabel1=spaced header\n", "Form", "Label1", "spaced header"},
        {"[Form]\nLabel1=first\nLabel1=second\n", "Form", "Label1", "first"},
        {"[A]\nk=a\n[B]\nk=b\n", "B", "k", "b"},
        {"[A]\n;k=comment\nk2=x\n", "A", "k", std::nullopt},
        {"[A]\nk=a=b\n", "A", "k", "a=b"},
        {"[A]\nk=" + std::string(3000, 'x') + "\n", "A", "k", std::string(2047, 'x')},
        // 2046 bytes then "é" (2 bytes): the character would be split, so it goes.
        {"[A]\nk=" + cut + "\xC3\xA9" + "z\n", "A", "k", cut},
        {"[A]\nk=" + cut + "b\xC3\xA9\n", "A", "k", cut + "b"},
        // Not UTF-8 at all: bytes come back as they are.
        {"[A]\nk=\xFF\xFE\x80\n", "A", "k", "\xFF\xFE\x80"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.substr(0, 60));
        EXPECT_EQ(readProfileString(c.content, c.section, c.key), c.value);
    }
}

TEST(ProfileTest, WritingKeepsEverythingElseByteForByte)
{
    const std::string before =
        "; relabelled by hand\r\n"
        "[Other]\r\n"
        "unknown=kept\r\n"
        "\r\n"
        "[BarCodeForm]\r\n"
        "Caption=Old title\r\n"
        "; a comment inside\r\n"
        "retired=Gone component\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=1";
    const std::string after = writeProfileStrings(
        before, "barcodeform",
        {{"Caption", "New title"}, {"Label1", "Scale:"}, {"saveButton", "&Save To File"}});
    EXPECT_EQ(after,
              "; relabelled by hand\r\n"
              "[Other]\r\n"
              "unknown=kept\r\n"
              "\r\n"
              "[BarCodeForm]\r\n"
              "Caption=New title\r\n"
              "; a comment inside\r\n"
              "retired=Gone component\r\n"
              "Label1=Scale:\r\n"
              "saveButton=&Save To File\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=1");
}

TEST(ProfileTest, WritingCreatesMissingSections)
{
    EXPECT_EQ(writeProfileStrings("", "Form", {{"Caption", "T"}, {"a", "1"}}),
              "[Form]\nCaption=T\na=1\n");
    EXPECT_EQ(writeProfileStrings("[A]\nx=1", "B", {{"y", "2"}}), "[A]\nx=1\n\n[B]\ny=2\n");
    EXPECT_EQ(writeProfileStrings("[A]", "A", {{"y", "2"}}), "[A]\ny=2");
    EXPECT_EQ(writeProfileStrings("[A]\n", "A", {{"y", "2"}}), "[A]\ny=2\n");
}

TEST(ProfileTest, FileIsRewrittenInOneStepOrNotAtAll)
{
    TestSupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("app.INI"));
    Toolkit::ProfileFile missing(path);
    EXPECT_EQ(missing.readString("Form", "Caption", "default"), "default");
    EXPECT_FALSE(std::filesystem::exists(dir.file("app.INI")));

    missing.writeStrings("Form", {{"Caption", "Ελληνικά"}, {"Label1", ""}});
    const std::vector<unsigned char> bytes = TestSupport::readFileBytes(dir.file("app.INI"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "[Form]\nCaption=Ελληνικά\nLabel1=\n");
    Toolkit::ProfileFile again(path);
    EXPECT_EQ(again.readString("FORM", "caption", "default"), "Ελληνικά");
    EXPECT_EQ(again.readString("Form", "Label1", "default"), "");

    // A catalogue whose folder is a plain file cannot be written, even by root.
    TestSupport::writeFileBytes(dir.file("plain"), {'x'});
    const QString blocked = QString::fromStdString(dir.file("plain/app.INI"));
    Toolkit::ProfileFile unwritable(blocked);
    try {
        unwritable.writeStrings("Form", {{"Caption", "T"}});
        ADD_FAILURE() << "no error";
    } catch (const Toolkit::UserError &error) {
        EXPECT_EQ(error.what(), "Unable to write to " + blocked.toStdString());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()), 2);
}
