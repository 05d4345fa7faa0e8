// Which addresses the platform opens, and what it keeps of the requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/util/Log.h"

using namespace engine;

// Each row pairs an address with the verdict IsWebAddress must give. The call goes through the
// class, so no Platform object is needed.
TEST(Platform, OnlyWebAddressesWithAHostCountAsWebAddresses) {
    struct Case {
        std::string url;
        bool web;
    };
    // The accepted rows show that the scheme matches in either case and that a query and fragment
    // are allowed. The refused rows cover an empty host, other schemes, a missing scheme, and
    // whitespace or control characters, with a leading space refused rather than trimmed. The last
    // row passes its length, 26: 24 characters of plain address, the zero byte and the x. Without
    // the length the string would end at the zero byte and read as a valid address.
    const std::vector<Case> cases = {
        {"https://velmora.example/support", true},
        {"http://velmora.example", true},
        {"HTTPS://Velmora.Example/terms-of-service", true},
        {"https://velmora.example/search?q=a%20b#top", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///home/player/.ssh/id_rsa", false},
        {"javascript:alert(1)", false},
        {"mailto:support@velmora.example", false},
        {"ftp://velmora.example", false},
        {"velmora.example", false},
        {" https://velmora.example", false},
        {"https://velmora.example/a b", false},
        {"https://velmora.example/\n--new-window", false},
        {std::string("https://velmora.example/\0x", 26), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::IsWebAddress(c.url), c.web) << "\"" << c.url << "\"";
}

TEST(Platform, RefusedAddressesAreLoggedOnOneLineAndNeverOpened) {
    // Overriding OpenWebPage records what OpenURL lets through, so no browser starts during the
    // test.
    class Opener : public Platform {
    public:
        std::vector<std::string> opened;

    protected:
        void OpenWebPage(const std::string& url) override { opened.push_back(url); }
    };
    Opener platform;
    LogCapture log;
    platform.OpenURL("https://velmora.example/support");
    // The line break must come out as a question mark in the log, or the text after it would pass
    // for a log entry of its own.
    platform.OpenURL("file:///etc/passwd\nPlatform: fake line");
    EXPECT_EQ(platform.opened, (std::vector<std::string>{"https://velmora.example/support"}));
    EXPECT_EQ(platform.OpenedUrls(), platform.opened);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "Platform: not opening \"file:///etc/passwd?Platform: fake line\": only http and https "
              "addresses open");

    // Share joins its two arguments with a line break into one recorded entry.
    platform.Share("Velmora", "Check out this awesome game!");
    EXPECT_EQ(platform.Shares(), (std::vector<std::string>{"Velmora\nCheck out this awesome game!"}));
}

TEST(Platform, VibrationsOfAPositiveLengthAreRecordedAndHandedToTheDevice) {
    class Buzzer : public Platform {
    public:
        std::vector<int> started;

    protected:
        void StartVibration(int milliseconds) override { started.push_back(milliseconds); }
    };
    Buzzer platform;
    // The 0 and the -5 must be dropped before both the record and the device call, leaving 30 and
    // 60 in order.
    for (int milliseconds : {30, 0, -5, 60})
        platform.Vibrate(milliseconds);
    EXPECT_EQ(platform.Vibrations(), (std::vector<int>{30, 60}));
    EXPECT_EQ(platform.started, platform.Vibrations());
}
