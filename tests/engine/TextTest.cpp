/*
 * Checks that splitting on a one-character separator gives one part more than there are
 * separators, empty ones included.
 */
#include <gtest/gtest.h>

#include "engine/core/Text.h"

TEST(Text, SplitKeepsEmptyParts) {
    using V = std::vector<std::string>;
    struct Case { std::string in; V out; } cases[] = {
        {"", {""}}, {"a", {"a"}}, {"a|b", {"a", "b"}}, {"a|", {"a", ""}}, {"|a", {"", "a"}}, {"||", {"", "", ""}},
    };
    for (auto& c : cases) EXPECT_EQ(eng::split(c.in, '|'), c.out) << c.in;
}
