// The windows with German, Japanese and Arabic catalogues: every caption is
// drawn whole on its face, beside its glyph and never over it, and no label
// is covered by the box beside it.

#include "app/TBarCodeForm.h"
#include "print/TPrintPreviewForm.h"
#include "tests/app/MainWindowTest.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"
#include "toolkit/XiButton.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

QString fixture(const char *language)
{
    return QStringLiteral(ORVANE_TEST_DATA "/catalogues/%1.INI").arg(QLatin1String(language));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The catalogue's value of `key` in `section`, as the windows should show it.
QString catalogueValue(const QByteArray &utf8, const QString &section, const QString &key)
{
    QString current;
    for (const QString &line : QString::fromUtf8(utf8).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            current = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (current == section && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

template <class Button>
void expectDrawnWhole(const Button &button, const QByteArray &catalogue, const QString &section)
{
    const std::string name = button.objectName().toStdString();
    SCOPED_TRACE(name);
    EXPECT_EQ(button.text(), catalogueValue(catalogue, section, button.objectName()));
    const Toolkit::ButtonCaption caption = button.caption();
    EXPECT_TRUE(caption.layout.whole) << "elided: " << caption.layout.lines.join('|').toStdString();
    EXPECT_GE(caption.layout.font.pixelSize(), Toolkit::ReadableCaptionPixels);
    // The measured text rectangle fits the face; the glyph is beside it.
    EXPECT_TRUE(button.captionFace().contains(caption.placement.caption))
        << "text " << caption.placement.caption.x() << "," << caption.placement.caption.y() << " "
        << caption.placement.caption.width() << "x" << caption.placement.caption.height()
        << " on a face of " << button.captionFace().width() << "x"
        << button.captionFace().height();
    EXPECT_FALSE(caption.placement.caption.intersects(caption.placement.glyph));
    EXPECT_TRUE(Toolkit::captionTip(button, caption.layout).isEmpty());
}

void expectLabelsWhole(const QWidget &window)
{
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->objectName().isEmpty())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
        // The box a label leads to starts after it.
        if (label->buddy() && label->buddy()->parentWidget() == label->parentWidget()
            && label->buddy()->y() < label->geometry().bottom()) {
            EXPECT_GT(label->buddy()->x(), label->geometry().right())
                << label->objectName().toStdString();
        }
    }
}

class TranslatedCataloguesTest : public TestSupport::MainWindowTest,
                                 public testing::WithParamInterface<const char *>
{
protected:
    TranslatedCataloguesTest() { fakes.printers.names = {"office"}; }

    // Both windows as a user sees them with the catalogue: the main window at
    // its designed size, the print window opened from it.
    void checkWindows(const QByteArray &catalogue)
    {
        App::TBarCodeForm &main = open();
        main.resize(800, 726);
        main.show();
        EXPECT_EQ(main.windowTitle(), catalogueValue(catalogue, "BarCodeForm", "Caption"));
        const auto buttons = main.findChildren<Toolkit::XiButton *>();
        EXPECT_EQ(buttons.size(), 6);
        for (const Toolkit::XiButton *button : buttons)
            expectDrawnWhole(*button, catalogue, "BarCodeForm");
        expectLabelsWhole(main);

        int checked = 0;
        fakes.onModal = [&](QWidget &window) {
            window.resize(798, 570);
            window.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(window.windowTitle(), catalogueValue(catalogue, "PrintPreviewForm", "Caption"));
            for (const Toolkit::BitmapButton *button : window.findChildren<Toolkit::BitmapButton *>()) {
                expectDrawnWhole(*button, catalogue, "PrintPreviewForm");
                ++checked;
            }
            expectLabelsWhole(window);
        };
        main.findChild<QAbstractButton *>("printButton")->click();
        EXPECT_EQ(checked, 8);
        EXPECT_TRUE(fakes.messages.errors.isEmpty());
    }
};

} // namespace

TEST_P(TranslatedCataloguesTest, EveryCaptionIsDrawnWhole)
{
    const QByteArray catalogue = fileBytes(fixture(GetParam()));
    ASSERT_FALSE(catalogue.isEmpty());
    QFile::copy(fixture(GetParam()), fakes.services.catalogPath);
    checkWindows(catalogue);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedCataloguesTest, testing::Values("de", "ja", "ar"));

// A Japanese catalogue saved in the Japanese code page, as an editor of that
// system saves it, shows the same captions as the UTF-8 one, and goes back to
// the disk unchanged.
TEST(LegacyCatalogueTest, AJapaneseCatalogueInItsCodePageShowsItsCaptions)
{
    TestSupport::TempDir dir;
    const QByteArray utf8 = fileBytes(fixture("ja"));
    QStringEncoder toCp932("windows-932");
    ASSERT_TRUE(toCp932.isValid());
    const QByteArray cp932 = toCp932.encode(QString::fromUtf8(utf8));
    ASSERT_FALSE(toCp932.hasError());
    ASSERT_NE(cp932, utf8);
    const QString path = QString::fromStdString(dir.file("orvane-qr.INI"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp932);
    file.close();

    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        Toolkit::NullServices fakes(path);
        App::TBarCodeForm main(fakes.services);
        EXPECT_EQ(main.windowTitle(), catalogueValue(utf8, "BarCodeForm", "Caption"));
        EXPECT_EQ(main.findChild<QAbstractButton *>("copyButton")->text(),
                  QString::fromUtf8("クリップボードにコピー(&C)"));
        EXPECT_EQ(main.findChild<QLabel *>("Label1")->text(), QString::fromUtf8("倍率:"));
    }
    std::filesystem::current_path(previous);
    QLocale::setDefault(before);
    EXPECT_EQ(fileBytes(path), cp932);
}
