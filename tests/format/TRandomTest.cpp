#include "TRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TRandomTest, FirstTwelveDrawsBelowTen) {
  TRandom random;
  std::vector<int> drawn;
  for (int i = 0; i < 12; ++i) drawn.push_back(random.Random(10));
  EXPECT_EQ(drawn, (std::vector<int>{0, 0, 8, 2, 2, 6, 3, 1, 3, 4, 0, 4}));
}

TEST(TRandomTest, StateFollowsTheRecurrence) {
  TRandom random;
  random.Random(10);
  EXPECT_EQ(random.Seed(), 1u);
  random.Random(10);
  EXPECT_EQ(random.Seed(), 134775814u);
  random.SetSeed(0xFFFFFFFFu);
  random.Random(10);
  EXPECT_EQ(random.Seed(), static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1ull));
}

TEST(TRandomTest, DrawUsesTheHighBitsOfTheProduct) {
  // Seeds chosen so that the next state is 0xFFFFFFFF and 0x80000000: a draw taken by
  // remainder instead of by the product's high word would give 5 and 8.
  TRandom top(0x4D60AE66u);
  EXPECT_EQ(top.Random(10), 9);
  EXPECT_EQ(top.Seed(), 0xFFFFFFFFu);
  TRandom half(0xA6B05733u);
  EXPECT_EQ(half.Random(10), 5);
  EXPECT_EQ(half.Seed(), 0x80000000u);
  TRandom wide(0x4D60AE66u);
  EXPECT_EQ(wide.Random(2147483647), 2147483646);
}

TEST(TRandomTest, NonPositiveRangeGivesZeroAndStillAdvances) {
  TRandom random;
  EXPECT_EQ(random.Random(0), 0);
  EXPECT_EQ(random.Random(-5), 0);
  EXPECT_EQ(random.Random(10), 8) << "third draw of the sequence";
}

}  // namespace
