// Links are handed on only when they are web links; everything else stays in the game.
#include <gtest/gtest.h>

#include "engine/platform/application.h"

namespace engine {
namespace {

TEST(Application, OnlyWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {{"https://www.libsdl.org", true},   {"HTTP://sqlite.org/index.html", true},
                          {"https://", false},                {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},     {"xdg-open https://a.org", false},
                          {"https://a.org/x y", false},       {"https://a.org/\n--flag", false},
                          {"", false},                        {"/usr/bin/true", false}};
    Application application(false);  // recorded only: nothing is started from a test
    for (const Case& c : cases) EXPECT_EQ(application.openLink(c.url), c.opened) << c.url;
    ASSERT_EQ(application.openedLinks().size(), 2u);
    EXPECT_EQ(application.openedLinks()[0], "https://www.libsdl.org");
}

}  // namespace
}  // namespace engine
