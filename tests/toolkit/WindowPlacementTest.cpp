/*
 * Checks placeWindow against a table of screens, each giving the designed client size, the free
 * area, and the expected frame position and client size for a 4, 28, 4, 4 frame. A client too
 * large for the free area less the frame is cut to it, then the framed window is centred.
 */
#include "toolkit/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacementTest, TheRestoredSizeIsCutToTheScreenBeforeItIsCentred)
{
    const QMargins frame(4, 28, 4, 4);
    struct Case { const char *screen; QSize designed; QRect available; QPoint at; QSize size; };
    // For 1366 x 768 at 1.25, the free height 614 less the 32 of frame leaves 582, and the
    // 808-wide frame centres at (1093 - 808) / 2 = 142.
    const Case cases[] = {
        {"1920 x 1080", {800, 726}, {0, 0, 1920, 1080}, {556, 161}, {800, 726}},
        {"1366 x 768 at 1.25", {800, 726}, {0, 0, 1093, 614}, {142, 0}, {800, 582}},
        {"1024 x 768 at 2", {800, 726}, {0, 0, 512, 384}, {0, 0}, {504, 352}},
        {"1024 x 768 at 2, print", {798, 570}, {0, 0, 512, 384}, {0, 0}, {504, 352}},
        {"panel on top", {798, 570}, {0, 40, 1280, 984}, {237, 231}, {798, 570}},
        {"second screen", {800, 726}, {1920, 0, 1024, 738}, {2028, 0}, {800, 706}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        const Toolkit::WindowPlacement placement = Toolkit::placeWindow(c.designed, c.available,
                                                                        frame);
        EXPECT_EQ(placement.framePosition, c.at);
        EXPECT_EQ(placement.size, c.size);
        // The whole frame is on the free area of the screen.
        EXPECT_TRUE(c.available.contains(
            QRect(placement.framePosition, placement.size.grownBy(frame))));
    }
}
