#include "toolkit/MessageService.h"

#include "tests/common/RecordingMessages.h"

#include <gtest/gtest.h>

TEST(MessageServiceTest, ErrorDisplayAddsAFullStopWhenMissing)
{
    TestSupport::RecordingMessages messages;
    messages.showError("'x' is not a valid integer value");
    messages.showError("Page exceeded.");
    messages.showError("");
    EXPECT_EQ(messages.errors,
              QStringList({"'x' is not a valid integer value.", "Page exceeded.", "."}));
}

TEST(MessageServiceTest, TitleIsTheExecutableNameWithLaterLettersLowerCase)
{
    // The test executable is "toolkit_tests".
    TestSupport::RecordingMessages messages;
    messages.showError("e");
    messages.showMessage("m");
    EXPECT_EQ(Toolkit::MessageService::applicationTitle(), "toolkit_tests");
    EXPECT_EQ(messages.titles, QStringList({"toolkit_tests", "toolkit_tests"}));
    EXPECT_EQ(messages.messages, QStringList({"m"}));
}
