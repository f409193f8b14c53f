#pragma once
#include <QString>
#include <vector>

// Which records of a relation a reader sees and in which order: conditions on its
// fields, all of which a record must meet, and sort keys, the first deciding first. The
// database does both (a WHERE and an ORDER BY with the values bound), so they cost the
// same on a million rows as on forty. An empty view is the relation as it is.

enum class TFilterTest { Equals, Contains, BeginsWith, LessThan, GreaterThan, IsEmpty, IsNotEmpty };

struct TFilterCondition {
  QString field;  // as the relation names it
  TFilterTest test = TFilterTest::Equals;
  QString value;  // as typed; the database reads it as the field's type (unused when empty tests)
  bool operator==(const TFilterCondition&) const = default;
};

struct TSortKey {
  QString field;
  bool descending = false;
  bool operator==(const TSortKey&) const = default;
};

struct TRecordView {
  std::vector<TSortKey> sort;
  std::vector<TFilterCondition> filter;
  bool Empty() const { return sort.empty() && filter.empty(); }
  bool operator==(const TRecordView&) const = default;
};

// A text to look for: in one field (by name) or, with `field` empty, in any field that
// holds text or numbers. Case is ignored unless `matchCase`.
struct TFindRequest {
  QString text;
  QString field;
  bool matchCase = false;
  bool backwards = false;
};
