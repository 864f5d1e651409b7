#include "platform/services/app_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/paths.h"
#include "support/log_capture.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

App makeApp() {
    return App(QualitySettings::load(contentPath("quality.json")));
}

TEST(App, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // Upper-case schemes pass, while an address without a host, with another scheme, or with a
    // space or line break inside is refused.
    const Case cases[] = {
        {"https://example.com/store?id=1", true},
        {"HTTP://example.com", true},
        {"http://", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nsecond", false},
        {"", false},
    };
    App a = makeApp();
    // With launching off no browser starts, yet accepted addresses are still recorded in order,
    // which the last check relies on.
    a.setLaunchBrowser(false);
    ws::test::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(a.openAddress(c.url), c.accepted) << c.url;
    EXPECT_EQ(a.openedAddresses(),
              (std::vector<std::string>{"https://example.com/store?id=1", "HTTP://example.com"}));
}

// The address reaches the opener as one argument, untouched by any shell.
TEST(App, PassesTheAddressToXdgOpenWithoutAShell) {
    const fs::path bin = fs::temp_directory_path() / ("ws_xdg_" + std::to_string(::getpid()));
    fs::remove_all(bin);
    fs::create_directories(bin);
    const fs::path out = bin / "args";
    {
        // The script writes its argument count and first argument to args.tmp, then renames it to
        // args. The rename makes the result appear complete, so the waiting loop cannot read half
        // of it.
        std::ofstream s(bin / "xdg-open");
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << (bin / "args.tmp").string() << "\nmv "
          << (bin / "args.tmp").string() << ' ' << out.string() << "\necho noise\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    // A shell would act on the semicolon, ${IFS}, $(id) and the pipe, and would create a file
    // named pwned.
    const std::string url = "https://example.com/a?b=1;touch${IFS}pwned&c=$(id)|x";
    App a = makeApp();
    EXPECT_TRUE(a.openAddress(url));
    ::setenv("PATH", savedPath.c_str(), 1);
    // The script may still be running when openAddress returns, so this waits up to 200 x 10 ms,
    // about two seconds.
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading 1 is the argument count: the address was neither split nor joined by further
    // arguments.
    EXPECT_EQ(got, "1|" + url);
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove_all(bin);
}

TEST(App, QuitOnlyRaisesTheFlag) {
    App a = makeApp();
    EXPECT_FALSE(a.quitRequested());
    // The test carries on after this call, so quit itself does not end the process.
    a.quit();
    EXPECT_TRUE(a.quitRequested());
}

}  // namespace
}  // namespace ws
