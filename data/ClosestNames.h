#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// Which of the names a database holds someone most likely meant by a name it does not
// hold: a slip of the keyboard, a letter too many or too few, two letters swapped.
namespace ClosestNames {

// The edit distance of two names, letter case ignored: the fewest letters inserted,
// deleted, replaced or swapped with their neighbour that turn one into the other.
int Distance(QStringView a, QStringView b);

// The names of `candidates` nearest to `name`, nearest first (then in the candidates'
// order), at most `limit` of them; a candidate counts only when it is within a third of
// the name's length (at least one letter) of it. A qualified candidate ("schema.table")
// is also measured by its last part. None for an empty name.
QStringList Of(const QString& name, const QStringList& candidates, int limit = 3);

// "; did you mean 'orders'?" ("'a' or 'b'", "'a', 'b' or 'c'"), empty for no names: what
// a message about a name that is not there ends with.
QString Suggestion(const QStringList& names);

}  // namespace ClosestNames
