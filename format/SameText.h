#pragma once
#include <QLatin1StringView>
#include <QStringView>

// Whole texts equal when the letters "A" to "Z" are taken as "a" to "z" and every other
// character only as itself: no blanks are trimmed, and no other letter folds (not the
// long s, the dotless i or the Kelvin sign, which a Unicode case fold would take for
// "s", "i" and "k", nor the accented Latin-1 letters). The rule of typed names: setting
// names, enumeration and colour identifiers, font styles.
bool SameText(QStringView a, QStringView b);
bool SameText(QStringView a, QLatin1StringView b);
