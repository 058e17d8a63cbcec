/*
 * Tests ProfileFile, which reads and writes INI catalogues. Values that are not UTF-8 are read in
 * the legacy code page of the default locale. Values written back unchanged keep their bytes,
 * changed values go out as UTF-8, and a write that changes nothing leaves the file untouched. A
 * catalogue that exists but is not a readable regular file is never written. A failed write throws
 * an error naming the path and, through FileError, the system's reason.
 */
#include "toolkit/ProfileFile.h"

#include "base/FileError.h"

#include "tests/common/AsNobody.h"
#include "tests/common/TempDir.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

TEST(ProfileTest, ValuesInTheSystemCodePageAreReadAndKeptByteForByte)
{
    TestSupport::TempDir dir;
    const std::string latin1 = "[Form]\r\nLabel1=Ma\xDFstab:\r\nLabel2=\x80 \x9C\r\nLabel3=ok\r\n";
    TestSupport::writeFileBytes(dir.file("app.INI"), {latin1.begin(), latin1.end()});
    const QString path = QString::fromStdString(dir.file("app.INI"));
    Toolkit::ProfileFile file(path);
    EXPECT_EQ(file.readString("Form", "Label1", ""), QString::fromUtf8("Maßstab:"));
    EXPECT_EQ(file.readString("Form", "Label2", ""), QString::fromUtf8("€ œ"));
    // Unchanged captions: nothing is written at all.
    const auto modified = std::filesystem::last_write_time(dir.file("app.INI"));
    // Each value equals what was read, so the modification time must not move.
    file.writeStrings("Form", {{"Label1", QString::fromUtf8("Maßstab:")},
                               {"Label2", QString::fromUtf8("€ œ")}, {"Label3", "ok"}});
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("app.INI")), modified);
    // A changed one is written as UTF-8; the others keep their bytes.
    file.writeStrings("Form", {{"Label1", QString::fromUtf8("Maßstab:")}, {"Label3", "ö"}});
    // Only Label3 changed: it is now UTF-8, while Label1, sent unchanged, and Label2, not named in
    // this call, keep their original bytes and the CR LF ends stay.
    const auto bytes = TestSupport::readFileBytes(dir.file("app.INI"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "[Form]\r\nLabel1=Ma\xDFstab:\r\nLabel2=\x80 \x9C\r\nLabel3=\xC3\xB6\r\n");
}

TEST(ProfileTest, AnythingButARegularFileReadsAsNoCatalogue)
{
    TestSupport::TempDir dir;
    // A FIFO at the path must read as the default, the write must throw, and the FIFO must still
    // be there afterwards.
    mkfifo(dir.file("fifo.INI").c_str(), 0666); // would hang a blocking read
    Toolkit::ProfileFile fifo(QString::fromStdString(dir.file("fifo.INI")));
    EXPECT_EQ(fifo.readString("Form", "Caption", "default"), "default");
    try {
        fifo.writeStrings("Form", {{"Caption", "T"}});
        ADD_FAILURE() << "no error";
    } catch (const Base::UserError &error) {
        EXPECT_EQ(error.what(), "Unable to write to " + dir.file("fifo.INI"));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.INI")));
}

TEST(ProfileTest, FileIsRewrittenInOneStepOrNotAtAll)
{
    TestSupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("app.INI"));
    // A missing file reads as defaults and is not created by reading.
    Toolkit::ProfileFile missing(path);
    EXPECT_EQ(missing.readString("Form", "Caption", "default"), "default");
    EXPECT_FALSE(std::filesystem::exists(dir.file("app.INI")));

    // A new file is written as UTF-8 with LF line ends, and an empty value is kept as an empty
    // entry.
    missing.writeStrings("Form", {{"Caption", "Ελληνικά"}, {"Label1", ""}});
    const std::vector<unsigned char> bytes = TestSupport::readFileBytes(dir.file("app.INI"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "[Form]\nCaption=Ελληνικά\nLabel1=\n");
    Toolkit::ProfileFile again(path);
    // Section and key names are matched without regard to case.
    EXPECT_EQ(again.readString("FORM", "caption", "default"), "Ελληνικά");
    EXPECT_EQ(again.readString("Form", "Label1", "default"), "");

    // A catalogue whose folder is a plain file cannot be written, even by root.
    TestSupport::writeFileBytes(dir.file("plain"), {'x'});
    // A folder that is a regular file cannot hold the catalogue whatever the privileges.
    const QString blocked = QString::fromStdString(dir.file("plain/app.INI"));
    Toolkit::ProfileFile unwritable(blocked);
    try {
        unwritable.writeStrings("Form", {{"Caption", "T"}});
        ADD_FAILURE() << "no error";
    } catch (const Base::UserError &error) {
        EXPECT_EQ(error.what(), "Unable to write to " + blocked.toStdString());
    }
    // Only app.INI and plain remain, so a failed write leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()), 2);
}

TEST(ProfileTest, ACatalogueThatIsThereButCannotBeReadIsNeverWritten)
{
    // 421 bytes with two sections: a window writing its own section over
    // what it could not read would leave only that section.
    std::string old = "[PrintPreviewForm]\nCaption=Print Form\n";
    // 23 is "[BarCodeForm]\nCaption=" (22 characters) plus the final newline; the first section is
    // 38 characters, so the caption takes 421 - 38 - 23 = 360 letters.
    old += "[BarCodeForm]\nCaption=" + std::string(421 - old.size() - 23, 'c') + "\n";
    ASSERT_EQ(old.size(), 421u);
    // The window's text, then the reason the error carries.
    const auto write = [](const std::string &path) {
        try {
            Toolkit::ProfileFile file(QString::fromStdString(path));
            file.writeStrings("BarCodeForm", {{"Caption", "Orvane QR Code  Maker"}});
        } catch (const Base::FileError &error) {
            // described() gives the message with the system's reason; an empty string means the
            // write did not throw.
            return error.described();
        }
        return std::string();
    };
    // A chain of links longer than the kernel follows.
    TestSupport::TempDir dir;
    TestSupport::writeFileBytes(dir.file("real.INI"), {old.begin(), old.end()});
    const auto link = [](int i) { return std::string("l").append(std::to_string(i)); };
    // l1 points to l2 and so on to l41, which points to real.INI, so opening l1 means following 41
    // links.
    for (int i = 1; i <= 41; ++i)
        std::filesystem::create_symlink(i == 41 ? "real.INI" : link(i + 1), dir.file(link(i)));
    EXPECT_EQ(write(dir.file("l1")),
              "Unable to write to " + dir.file("l1") + ": Too many levels of symbolic links");
    // A file its owner may write but not read, written by its owner.
    const std::string locked = dir.file("locked.INI");
    const std::string denied = "Unable to write to " + locked + ": Permission denied";
    TestSupport::writeFileBytes(locked, {old.begin(), old.end()});
    // Mode 0200 lets the owner write but not read the file.
    chmod(locked.c_str(), 0200);
    // Permission bits do not stop root, so as root the folder and file are handed to an
    // unprivileged user and the write runs as that user.
    if (geteuid() == 0) {
        chown(dir.path().c_str(), TestSupport::Nobody, TestSupport::NoGroup);
        chown(locked.c_str(), TestSupport::Nobody, TestSupport::NoGroup);
        EXPECT_EQ(TestSupport::runAsNobody([&] {
                      return write(locked) == denied ? 0 : 1;
                  }),
                  0);
    } else {
        EXPECT_EQ(write(locked), denied);
    }
    // Read permission is restored so both files can be checked to keep every original byte.
    chmod(locked.c_str(), 0600);
    for (const char *name : {"real.INI", "locked.INI"}) {
        const std::vector<unsigned char> bytes = TestSupport::readFileBytes(dir.file(name));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old) << name;
    }
    // A missing one is made.
    EXPECT_EQ(write(dir.file("new.INI")), "");
}

TEST(ProfileTest, EachLanguageHasTheLegacyCodePageItsFilesWereWrittenIn)
{
    const struct { const char *locale; const char *codePage; } cases[] = {
        {"ja_JP", "windows-932"}, {"zh_CN", "GBK"}, {"zh_SG", "GBK"}, {"zh_TW", "Big5"},
        {"zh_HK", "Big5"}, {"ko_KR", "windows-949"}, {"ru_RU", "windows-1251"},
        {"uk_UA", "windows-1251"}, {"bg_BG", "windows-1251"}, {"ar_EG", "windows-1256"},
        {"he_IL", "windows-1255"}, {"el_GR", "windows-1253"}, {"tr_TR", "windows-1254"},
        {"pl_PL", "windows-1250"}, {"cs_CZ", "windows-1250"}, {"hu_HU", "windows-1250"},
        {"de_DE", "windows-1252"}, {"fr_CA", "windows-1252"}, {"C", "windows-1252"},
    };
    // Chinese locales split by region between GBK and Big5, and the C locale falls back to
    // windows-1252.
    for (const auto &c : cases)
        EXPECT_EQ(Toolkit::legacyCodePage(QLocale(QString::fromLatin1(c.locale))), c.codePage)
            << c.locale;
}

TEST(ProfileTest, ValuesThatAreNotUtf8AreReadInTheLegacyCodePageOfTheLanguage)
{
    // The same caption in the code page of each language, written by hand;
    // a UTF-8 value beside it is read as UTF-8 whatever the language.
    struct Case { const char *locale; std::string bytes; const char *text; };
    const Case cases[] = {
        {"ja_JP", "\x83\x4E\x83\x8A\x83\x62\x83\x76\x83\x7B\x81\x5B\x83\x68", "クリップボード"},
        {"zh_CN", "\xB8\xB4\xD6\xC6", "复制"},
        {"zh_TW", "\xBD\xC6\xBB\x73", "複製"},
        {"ko_KR", "\xBA\xB9\xBB\xE7", "복사"},
        {"ru_RU", "\xCA\xEE\xEF\xE8\xF0\xEE\xE2\xE0\xF2\xFC", "Копировать"},
        {"ar_EG", "\xE4\xD3\xCE", "نسخ"},
        {"he_IL", "\xE4\xF2\xFA\xF7", "העתק"},
        {"el_GR", "\xC1\xED\xF4\xE9\xE3\xF1\xE1\xF6\xDE", "Αντιγραφή"},
        {"tr_TR", "\xC7\xFDk\xFD\xFE", "Çıkış"},
        {"pl_PL", "Zapisz plik \xB3\xF3\xBF", "Zapisz plik łóż"},
        {"de_DE", "Ma\xDFstab \x80", "Maßstab €"},
    };
    TestSupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("app.INI"));
    // Each case changes the process-wide default locale, so the one in force before is kept and
    // restored at the end.
    const QLocale before;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // Label1 holds the hand-written code-page bytes and Label2 valid UTF-8, which must read as
        // UTF-8 under every locale.
        const std::string content =
            "[Form]\r\nLabel1=" + c.bytes + "\r\nLabel2=Gr\xC3\xBC\xC3\x9F" + "e\r\n";
        TestSupport::writeFileBytes(dir.file("app.INI"), {content.begin(), content.end()});
        // The locale is set before the file is opened and read, as the decoding follows the
        // default locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        Toolkit::ProfileFile file(path);
        EXPECT_EQ(file.readString("Form", "Label1", ""), QString::fromUtf8(c.text));
        EXPECT_EQ(file.readString("Form", "Label2", ""), QString::fromUtf8("Grüße"));
        // Written back unchanged: the file keeps its bytes.
        file.writeStrings("Form", {{"Caption", "T"}, {"Label1", QString::fromUtf8(c.text)},
                                   {"Label2", QString::fromUtf8("Grüße")}});
        const auto bytes = TestSupport::readFileBytes(dir.file("app.INI"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                  "[Form]\r\nLabel1=" + c.bytes + "\r\nLabel2=Gr\xC3\xBC\xC3\x9F" + "e\r\nCaption=T\r\n");
    }
    QLocale::setDefault(before);
}
