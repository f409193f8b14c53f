#pragma once
#include <QByteArray>
#include <QString>

// The general number format used for the text value of float, currency and BCD
// fields: the shortest text that shows the value to at most 15 significant digits,
// no trailing zeros, a "." only when there is a fraction, and no grouping. Values
// whose decimal exponent is below -5 or at least 15 are written in scientific form
// with a capital E and no plus sign or leading zeros in the exponent ("1E15",
// "1.5E-7"). Not-a-number and infinities give "NAN", "INF" and "-INF". The text does
// not depend on the regional settings (those belong to the presentation layer).
namespace TFloatText {
QString General(double value);
QByteArray GeneralUtf8(double value);  // the same text as bytes (ASCII)
}  // namespace TFloatText
