/*
 * Checks how messages are shown: showError appends a full stop unless one ends the text, every
 * dialog takes the application title, and after reportToStandardError an error is printed to
 * standard error prefixed with that title.
 */
#include "toolkit/MessageService.h"

#include "tests/common/FakeServices.h"
#include "toolkit/QtMessageService.h"

#include <gtest/gtest.h>

TEST(MessageServiceTest, ErrorDisplayAddsAFullStopWhenMissing)
{
    Toolkit::NullMessages messages;
    messages.showError("'x' is not a valid integer value");
    messages.showError("Page exceeded.");
    // An empty error still gets its full stop, becoming ".".
    messages.showError("");
    EXPECT_EQ(messages.errors,
              QStringList({"'x' is not a valid integer value.", "Page exceeded.", "."}));
}

TEST(MessageServiceTest, TitleIsTheExecutableNameWithLaterLettersLowerCase)
{
    // The test executable is "toolkit_tests".
    Toolkit::NullMessages messages;
    messages.showError("e");
    messages.showMessage("m");
    EXPECT_EQ(Toolkit::MessageService::applicationTitle(), "toolkit_tests");
    EXPECT_EQ(messages.titles, QStringList({"toolkit_tests", "toolkit_tests"}));
    EXPECT_EQ(messages.messages, QStringList({"m"}));
}

TEST(MessageServiceTest, AfterTheLoopErrorsGoToStandardError)
{
    Toolkit::QtMessageService messages;
    // From here on the error is expected on standard error as title, colon, text with its added
    // full stop, and a newline.
    messages.reportToStandardError();
    testing::internal::CaptureStderr();
    messages.showError("Unable to write to /x/orvane-qr.INI");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "toolkit_tests: Unable to write to /x/orvane-qr.INI.\n");
}
