// concat() skips the stream for text and whole numbers; what it writes must not change.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace sp {
namespace {

template <class... A>
std::string streamed(const A&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

TEST(Concat, WritesWhatAStreamWrites) {
    const std::string s = "kills";
    const std::string_view v = "of";
    char buffer[] = "mutable";
    const int64_t big = std::numeric_limits<int64_t>::min();
    const unsigned long long huge = std::numeric_limits<unsigned long long>::max();
    EXPECT_EQ(concat(12, " / ", 40), "12 / 40");
    EXPECT_EQ(concat(-7, s, v, buffer, 0u), streamed(-7, s, v, buffer, 0u));
    EXPECT_EQ(concat(big, ' ', huge), streamed(big, ' ', huge));
    EXPECT_EQ(concat(short{-3}, std::size_t{9}), streamed(short{-3}, std::size_t{9}));
    // The stream's own forms: characters as characters, bools and floats as it prints them.
    EXPECT_EQ(concat('x', true, 1.5f, 2.25, uint8_t{65}), streamed('x', true, 1.5f, 2.25, uint8_t{65}));
    EXPECT_EQ(concat(), "");
}

}  // namespace
}  // namespace sp
