// The names a message offers for a table name that is not there.
#include "ClosestNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ClosestNamesTest, DistanceCountsEditsAndSwapsIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  };
  const Case cases[] = {
      {"orders", "orders", 0},  {"ORDERS", "orders", 0}, {"ordrs", "orders", 1},
      {"orderss", "orders", 1}, {"ordres", "orders", 1}, {"odrers", "orders", 1},
      {"kitten", "sitting", 3}, {"", "abc", 3},          {"abc", "", 3},
      {"ca", "abc", 3},  // a swap is not edited again
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClosestNames::Distance(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.distance)
        << c.a << " / " << c.b;
}

TEST(ClosestNamesTest, OnlyNamesWithinAThirdOfTheLengthNearestFirst) {
  const QStringList tables{"orders", "order_lines", "customers", "public.invoices", "Ord"};
  struct Case {
    const char* name;
    QStringList closest;
  };
  const Case cases[] = {
      {"ordres", {"orders"}},
      {"ordr", {"Ord"}},  // one letter too many; "orders" lacks two
      {"customer", {"customers"}},
      {"invoice", {"public.invoices"}},  // by the table's part of a qualified name
      {"order_line", {"order_lines"}},
      {"x", {}},
      {"", {}},
      {"products", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClosestNames::Of(QString::fromUtf8(c.name), tables), c.closest) << c.name;
  // At most as many as asked for, the nearest.
  EXPECT_EQ(ClosestNames::Of("ab", {"abcd", "ac", "b", "aa"}, 2), (QStringList{"ac", "b"}));
}

TEST(ClosestNamesTest, SuggestionListsTheNamesQuoted) {
  EXPECT_EQ(ClosestNames::Suggestion({}), QString());
  EXPECT_EQ(ClosestNames::Suggestion({"orders"}), "; did you mean 'orders'?");
  EXPECT_EQ(ClosestNames::Suggestion({"a", "b"}), "; did you mean 'a' or 'b'?");
  EXPECT_EQ(ClosestNames::Suggestion({"a", "b", "c"}), "; did you mean 'a', 'b' or 'c'?");
}

}  // namespace
