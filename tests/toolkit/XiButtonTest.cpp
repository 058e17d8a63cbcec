#include "toolkit/XiButton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

double luminance(QColor colour)
{
    const auto channel = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green())
           + 0.0722 * channel(colour.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The focus outline is read off the painted button, row by row down the
// left edge, where the gradient runs from its lightest to its darkest.
TEST(XiButtonTest, TheFocusOutlineIsTwoPixelsWideAndStandsOutFromTheWholeFace)
{
    QWidget window;
    auto *button = new Toolkit::XiButton(&window);
    button->setText(QStringLiteral("&Exit"));
    button->setGeometry(0, 0, 100, 39);
    window.resize(120, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->clearFocus(); // the window gave it the focus when shown
    ASSERT_FALSE(button->hasFocus());
    const QImage unfocused = button->grab().toImage();
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = button->grab().toImage();
    ASSERT_EQ(focused.size(), unfocused.size());

    const int scale = focused.width() / 100; // device pixels a pixel
    int rows = 0;
    for (int y = 6 * scale; y < focused.height() - 6 * scale; ++y) {
        // The outline: where the focused button differs from the plain one.
        int first = -1, width = 0;
        for (int x = 0; x < 8 * scale; ++x) {
            if (focused.pixelColor(x, y) != unfocused.pixelColor(x, y)) {
                if (first < 0)
                    first = x;
                ++width;
            }
        }
        ASSERT_GE(first, 0) << "no outline at row " << y;
        EXPECT_GE(width, 2 * scale) << "row " << y;
        // The darkest outline pixel against the face on both sides of it.
        QColor ink = focused.pixelColor(first, y);
        for (int x = first; x < first + width; ++x) {
            if (luminance(focused.pixelColor(x, y)) < luminance(ink))
                ink = focused.pixelColor(x, y);
        }
        const QColor inside = focused.pixelColor(first + width + scale, y);
        EXPECT_GE(contrast(ink, inside), 3.0) << "row " << y;
        ++rows;
    }
    EXPECT_GT(rows, 20);
}
