#include "TRecordWindow.h"

#include <gtest/gtest.h>
#include <deque>
#include <string>

namespace {

TRecord Numbered(qint64 n) {
  TRecord r;
  r.key.push_back(TFieldValue::FromInteger(n));
  r.values.push_back(TFieldValue::FromText(QByteArray::number(n)));
  return r;
}

qint64 Number(const TRecord& r) { return r.key.at(0).integer; }

// The window holds what a deque given the same operations holds, wherever its ring
// starts and however often it grew. Operations: b = push_back, f = push_front,
// B = pop_back, F = pop_front, s = read into the spare and append it, r = read into the
// spare and rotate it in, i = insert at 1 (at 0 when empty), c = clear.
struct OperationCase {
  const char* operations;
};

class RecordWindowTest : public testing::TestWithParam<OperationCase> {};

TEST_P(RecordWindowTest, HoldsWhatADequeHolds) {
  TRecordWindow window;
  std::deque<qint64> model;
  qint64 next = 1;
  for (const char* op = GetParam().operations; *op; ++op) {
    switch (*op) {
      case 'b':
        window.push_back(Numbered(next));
        model.push_back(next++);
        break;
      case 'f':
        window.push_front(Numbered(next));
        model.push_front(next++);
        break;
      case 'B':
        window.pop_back();
        model.pop_back();
        break;
      case 'F':
        window.pop_front();
        model.pop_front();
        break;
      case 's':
        window.Spare() = Numbered(next);
        window.Append();
        model.push_back(next++);
        break;
      case 'r':
        window.Spare() = Numbered(next);
        window.Rotate();
        model.pop_front();
        model.push_back(next++);
        break;
      case 'i': {
        const std::size_t at = model.empty() ? 0 : 1;
        window.insert(at, Numbered(next));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next++);
        break;
      }
      case 'c':
        window.clear();
        model.clear();
        break;
    }
    const std::string step = std::string("after ") + std::string(GetParam().operations, op + 1);
    ASSERT_EQ(window.size(), model.size()) << step;
    ASSERT_EQ(window.empty(), model.empty()) << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
      EXPECT_EQ(Number(window[i]), model[i]) << step << ", index " << i;
      EXPECT_EQ(window[i].values.at(0).bytes, QByteArray::number(model[i])) << step;
    }
    if (!model.empty()) {
      EXPECT_EQ(Number(window.front()), model.front()) << step;
      EXPECT_EQ(Number(window.back()), model.back()) << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, RecordWindowTest,
    testing::Values(OperationCase{"bbbb"}, OperationCase{"ffff"}, OperationCase{"bfbfbfbfb"},
                    // a full window walked forward, of one record and of three
                    OperationCase{"srrrrrr"}, OperationCase{"sssrrrrrrrr"},
                    // the ring turned, then grown, cut at both ends and refilled
                    OperationCase{"bbbrrfffbbBFFBbbb"}, OperationCase{"bbrrrrsssss"},
                    OperationCase{"iiiiii"}, OperationCase{"bbbbrriBFi"},
                    OperationCase{"bbbcbbfrcsrr"}));

TEST(RecordWindowBuffersTest, TheSpareReusesTheBuffersOfARecordThatLeft) {
  TRecordWindow window;
  window.push_back(Numbered(1));
  window.Spare() = Numbered(2);
  window.Rotate();  // record 1 left the window; its slot is the spare now
  TRecord& spare = window.Spare();
  EXPECT_EQ(Number(spare), 1);
  EXPECT_EQ(window.size(), 1u);
  EXPECT_EQ(Number(window.front()), 2);
}

TEST(RecordWindowBuffersTest, AtRefusesAnIndexOutsideTheWindow) {
  TRecordWindow window;
  window.push_back(Numbered(1));
  window.Spare() = Numbered(2);  // read but not appended: not in the window
  EXPECT_EQ(Number(window.at(0)), 1);
  EXPECT_THROW(window.at(1), std::out_of_range);
}

}  // namespace
