/*
 * Ranks names by an edit-distance table filled row by row. Of runs Distance on each candidate,
 * drops those too far off, sorts the rest and cuts the list to the limit. Suggestion turns such a
 * list into the tail of a message. The functions keep no state between calls.
 */
#include "ClosestNames.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ClosestNames {

int Distance(QStringView a, QStringView b) {
  const QString x = a.toString().toCaseFolded();
  const QString y = b.toString().toCaseFolded();
  const qsizetype n = x.size(), m = y.size();
  // Three rows of the optimal string alignment table: the one before last, the last and
  // the one being filled.
  std::vector<int> before(m + 1), last(m + 1), row(m + 1);
  for (qsizetype j = 0; j <= m; ++j) last[j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= n; ++i) {
    row[0] = static_cast<int>(i);
    for (qsizetype j = 1; j <= m; ++j) {
      const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      // A swap of neighbours costs 1 on top of the row two back: "ab" to "ba" is before[0] + 1 =
      // 1, where two replacements would give 2.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The row just filled becomes `last`; the oldest one becomes `row`, to be overwritten.
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[m];
}

QStringList Of(const QString& name, const QStringList& candidates, int limit) {
  if (name.isEmpty()) return {};
  // Integer division: "orders" (6 letters) allows 2 edits, names of up to 5 letters allow 1.
  const int allowed = std::max<int>(1, static_cast<int>(name.size() / 3));
  std::vector<std::pair<int, qsizetype>> near;  // distance, place among the candidates
  for (qsizetype i = 0; i < candidates.size(); ++i) {
    const QString& candidate = candidates[i];
    int distance = Distance(name, candidate);
    const qsizetype dot = candidate.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
      distance = std::min(distance, Distance(name, QStringView(candidate).mid(dot + 1)));
    if (distance <= allowed) near.emplace_back(distance, i);
  }
  // Only the distance is compared, so a stable sort is what keeps ties in the candidates' order.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  QStringList names;
  for (const auto& [distance, i] : near) {
    if (names.size() == limit) break;
    names << candidates[i];
  }
  return names;
}

QString Suggestion(const QStringList& names) {
  if (names.isEmpty()) return {};
  QStringList quoted;
  for (const QString& name : names) quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
  QString list = quoted.constLast();
  if (quoted.size() > 1)
    list =
        quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + list;
  return QStringLiteral("; did you mean %1?").arg(list);
}

}  // namespace ClosestNames
