/*
 * Tests the appearance helpers. parseLength accepts only plain decimal lengths with a lower-case
 * unit, decimal prints fixed-point text, and seenGreys and greyOver compose colours into greys.
 * sampled resamples a one-row picture of three modules at several scales.
 */
#include "export/Appearance.h"
#include "export/GreyImage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Export;

TEST(AppearanceTest, LengthsAreDigitsAndAUnit)
{
    // Worked conversions: 2.5cm is 25 mm, 1.5in is 1.5 × 25.4 = 38.1 mm, and 72pt is one inch,
    // 25.4 mm. 1000000mm is the largest length accepted. Zero, signs, exponents, inf, nan, spaces,
    // hexadecimal, a missing number or unit, and upper-case units are all refused.
    const struct { const char *text; std::optional<double> mm; } cases[] = {
        {"30mm", 30},      {"2.5cm", 25},     {"1.5in", 38.1},  {"72pt", 25.4},
        {".5mm", 0.5},     {"5.mm", 5},       {"1000000mm", 1e6}, {"1000001mm", std::nullopt},
        {"0mm", std::nullopt}, {"0.0cm", std::nullopt}, {"-5mm", std::nullopt},
        {"+5mm", std::nullopt}, {"1e3mm", std::nullopt}, {"infmm", std::nullopt},
        {"nanmm", std::nullopt}, {" 5mm", std::nullopt}, {"5 mm", std::nullopt},
        {"1.2.3mm", std::nullopt}, {".mm", std::nullopt}, {"mm", std::nullopt},
        {"5", std::nullopt}, {"5MM", std::nullopt}, {"5m", std::nullopt}, {"", std::nullopt},
        {"0x10mm", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> mm = parseLength(c.text);
        // Presence must match before the value is compared, and the ASSERT ends this case when it
        // does not.
        ASSERT_EQ(mm.has_value(), c.mm.has_value());
        if (mm) {
            EXPECT_NEAR(*mm, *c.mm, 1e-9);
        }
    }
}

TEST(AppearanceTest, DecimalsNeverUseAnExponent)
{
    // Values are rounded to the given number of decimals and trailing zeros are dropped. For
    // example, 0.5019607843 to four places is 0.5020, printed as 0.502, and 0.99996 becomes 1.
    // Tiny or negative results near zero print as 0, and 1e20 is written out in full.
    const struct { double value; int decimals; const char *text; } cases[] = {
        {12345, 4, "12345"},         {1.5, 4, "1.5"},      {0.5019607843, 4, "0.502"},
        {174.330708661, 4, "174.3307"}, {1e-5, 4, "0"},   {-1e-9, 4, "0"},
        {1e20, 2, "100000000000000000000"}, {264583.33, 1, "264583.3"}, {90509, 0, "90509"},
        {0.99996, 4, "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decimal(c.value, c.decimals), c.text) << c.value;
}

// Independently worked greys: each channel a * colour + (1 - a) * what lies
// under it, then 0.299 R + 0.587 G + 0.114 B.
TEST(AppearanceTest, ColoursAreComposedInSrgbOverWhitePaper)
{
    const struct { const char *fg; const char *bg; double dark; double light; } cases[] = {
        {"000000", "FFFFFF", 0, 255},
        {"888888", "FFFFFF", 136, 255},
        {"000000C0", "FFFFFF", 255 * (1 - 192 / 255.0), 255},
        {"00000080", "FFFFFF", 255 * (1 - 128 / 255.0), 255},
        // Dark blue at half over white: R = G = 127, B = 191.25.
        {"00008080", "FFFFFF",
         0.886 * 255 * (1 - 128 / 255.0) + 0.114 * (128 * 128 / 255.0 + 255 * (1 - 128 / 255.0)),
         255},
        {"000000", "FFFFFF00", 0, 255},
        {"000000", "80808080", 0, 128 * 128 / 255.0 + 255 * (1 - 128 / 255.0)},
        // Red at half over no background: R = 255, G = B = 127.
        {"FF000080", "00000000", 0.299 * 255 + 0.701 * 255 * (1 - 128 / 255.0), 255},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fg) + " on " + c.bg);
        // Only the foreground and background are given, and the other two fields are left empty.
        const SeenGreys greys = seenGreys({*parseColour(c.fg), *parseColour(c.bg), {}, {}});
        // A tolerance of half a grey level allows for rounding.
        EXPECT_NEAR(greys.dark, c.dark, 0.5);
        EXPECT_NEAR(greys.light, c.light, 0.5);
    }
}

TEST(AppearanceTest, GreyOverWhiteAndResamplingKeepModules)
{
    // With alpha 0 the result is the white paper, 255, and with alpha 128 it is 255 × (1 −
    // 128/255) = 127. Without a fourth argument, red is 0.299 × 255, about 76. Half blue gives R =
    // G = 127 and B = 255, so 0.886 × 127 + 0.114 × 255 ≈ 141.6, rounded to 142.
    EXPECT_EQ(greyOver(0, 0, 0, 255), 0);
    EXPECT_EQ(greyOver(0, 0, 0, 0), 255);
    EXPECT_EQ(greyOver(0, 0, 0, 128), 127);
    EXPECT_EQ(greyOver(255, 0, 0), 76);
    EXPECT_EQ(greyOver(0, 0, 255, 128), 142); // 127, 127, 255
    // 3 modules of 3 pixels, 1 pixel a module and 5 pixels a module, taken
    // as 4 pixels a module: each output module is one input module.
    for (const int scale : {1, 3, 5}) {
        GreyImage image{3 * scale, 1, std::vector<std::uint8_t>(std::size_t(3 * scale))};
        for (int x = 0; x < 3 * scale; ++x)
            image.pixels[std::size_t(x)] = std::uint8_t(x / scale * 100);
        const auto at = [&image](int x, int y) { return image.at(x, y); };
        // Whatever the input scale, the output must be 12 × 12, and pixel x must have the grey of
        // module x / 4. For example, x = 5 falls in module 1, grey 100.
        const GreyImage out = sampled(image.width, image.height, 12, at);
        ASSERT_EQ(out.width, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(out.at(x, y), x / 4 * 100) << scale << ": " << x;
    }
}
