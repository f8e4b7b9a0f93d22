/*
 * Checks how values become label text, with dec as the scale of the last digit kept: 100 gives two
 * decimals, 10 one, and 1 or 0 none.
 */
#include <gtest/gtest.h>

#include "game/ui/animated_number.h"
#include "game/ui/game_menu_manager.h"

namespace {

TEST(NumberFormat, ScoresAndCountersReadAsTheGameWritesThem) {
    struct Case {
        float val;
        int dec;
        const char* text;
    };
    // Exact ties go to the even digit: 2.5 gives 2 but 3.5 gives 4, and 0.125 gives 0.12. Rounding
    // may carry, as 9.999 becomes 10.00.
    for (Case c : {Case{3.5f, 100, "3.50"}, Case{3.04f, 100, "3.04"}, Case{0.05f, 100, "0.05"},
                   Case{12.5f, 100, "12.50"}, Case{7.05f, 100, "7.05"}, Case{123.456f, 100, "123.46"},
                   Case{12.345f, 10, "12.3"}, Case{0.0f, 100, "0.00"}, Case{7.0f, 1, "7"}, Case{2.5f, 1, "2"},
                   Case{3.5f, 1, "4"}, Case{0.125f, 100, "0.12"}, Case{9.999f, 100, "10.00"}, Case{4.6f, 0, "5"},
                   Case{-1.25f, 100, "-1.25"}, Case{-0.05f, 100, "-0.05"}})
        EXPECT_EQ(game::GameMenuManager::floatToString(c.val, c.dec), c.text) << c.val << " dec " << c.dec;
}

TEST(NumberFormat, TheCountingLabelAddsItsUnit) {
    game::AnimatedNumber label;
    label.unit = "m";
    EXPECT_EQ(label.floatToString(12.345f, 10), "12.3m");
    EXPECT_EQ(label.floatToString(7.0f, 1), "7m");
}

}  // namespace
