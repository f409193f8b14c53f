#pragma once
#include <QStringView>
#include <optional>

// Display-format patterns (numbers and date-times alike) take text in '...' or "..." as
// it stands. At a quote at `i`: the text up to the matching quote (or the pattern's
// end), with `i` moved past it; nothing otherwise.
inline std::optional<QStringView> QuotedLiteral(QStringView pattern, qsizetype& i) {
  const QChar quote = pattern[i];
  if (quote != u'"' && quote != u'\'') return std::nullopt;
  qsizetype end = i + 1;
  while (end < pattern.size() && pattern[end] != quote) ++end;
  const QStringView text = pattern.mid(i + 1, end - i - 1);
  i = end + 1;
  return text;
}
