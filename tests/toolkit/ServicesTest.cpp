#include "toolkit/QtServices.h"

#include "toolkit/MessageService.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ServicesTest, TheSaveDialogsSuffixFollowsTheChosenFilter)
{
    const auto dialog = Toolkit::QtFileDialogService::makeSaveDialog(
        {"JPeg Image (*.jpg);;Bitmap (*.bmp)", "jpg", QString()});
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QTest::keyClick(types, Qt::Key_Down); // the user picks "Bitmap"
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(dialog->defaultSuffix(), "bmp");
    QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");

    const struct { const char *filter; const char *suffix; } cases[] = {
        {"Bitmap (*.bmp)", "bmp"}, {"JPeg Image (*.jpg)", "jpg"}, {"All (*)", ""},
        {"Pictures (*.bmp *.jpg)", ""}, {"nothing", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Toolkit::suffixOfFilter(c.filter), c.suffix) << c.filter;
}

TEST(ServicesTest, AFailedAllocationReadsOutOfMemory)
{
    EXPECT_EQ(Toolkit::MessageService::messageOf(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(Toolkit::MessageService::messageOf(std::runtime_error("Page exceeded.")),
              "Page exceeded.");
}
