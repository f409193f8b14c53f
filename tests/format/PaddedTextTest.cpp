#include "PaddedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text written after text: the padding of one block must be overwritten by the next, and
// a text longer than the block must arrive whole.
TEST(PaddedTextTest, ConsecutiveCopiesLeaveExactlyTheTexts) {
  const std::string cases[] = {
      "", ",", "\xE2\x82\xAC", "0123456789abcdef", "0123456789abcdefg", std::string(40, 'x')};
  for (const std::string& first : cases) {
    for (const std::string& second : cases) {
      const PaddedText a(first), b(second);
      std::string buf(a.Room() + b.Room(), '#');
      char* p = a.CopyTo(buf.data());
      ASSERT_EQ(p - buf.data(), static_cast<std::ptrdiff_t>(first.size()));
      p = b.CopyTo(p);
      EXPECT_EQ(std::string(buf.data(), p), first + second) << first << " / " << second;
      EXPECT_GE(a.Room(), PaddedText::kPiece);
      EXPECT_GE(a.Room(), first.size());
    }
  }
}

}  // namespace
