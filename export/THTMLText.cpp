#include "THTMLText.h"

#include "DigitText.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

QString THTMLText::FileNameRule(const QString& text, const QString& componentName) {
  QString name = text;
  if (name.isEmpty()) name = componentName;
  if (name.isEmpty()) name = QStringLiteral("tessera.htm");
  // A text ending in "/" names a directory and no file: given the extension it would
  // name a hidden ".htm" there. Kept as it is, the export finds no file name in it.
  if (name.endsWith(QLatin1Char('/'))) return name;
  // An occurrence at the very first character does not count: ".htm" alone is a
  // name without a stem, so it still gets the extension.
  if (name.indexOf(QLatin1String(".htm")) < 1) name += QLatin1String(".htm");
  return name;
}

int THTMLText::ClampTableWidth(int value, bool relative) {
  const int low = relative ? 40 : 100;
  const int high = relative ? 200 : 2000;
  return value < low ? low : (value > high ? high : value);
}

int THTMLText::ClampBox(int value) { return value < 0 ? 0 : (value > 64 ? 64 : value); }

QByteArray THTMLText::ColorHex(quint32 value) {
  char hex[16];
  const int n = std::snprintf(hex, sizeof hex, "%06X", value);
  // Taken by position from the padded text, not by colour channel, so a value wider
  // than 24 bits gives the same characters the rule names.
  QByteArray text(hex, n);
  QByteArray out;
  out.reserve(6);
  out.append(text.mid(4, 2)).append(text.mid(2, 2)).append(text.mid(0, 2));
  return out;
}

int THTMLText::RoundHalfEven(double value) {
  // The default floating-point rounding mode is round-to-nearest-even.
  return ClampToInt(std::nearbyint(value));
}

int THTMLText::ClampToInt(double value) {
  // Widths of columns that are themselves extreme can lie outside int; the conversion
  // of such a double would be undefined.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, double{std::numeric_limits<int>::min()},
                                     double{std::numeric_limits<int>::max()}));
}

bool THTMLText::IsNarrow(int widthValue, int tableWidth) {
  return !(50LL * widthValue > tableWidth);
}

THTMLText::TWidthLayout THTMLText::Widths(const std::vector<int>& columnWidths, int tableWidth,
                                          bool relative) {
  TWidthLayout layout;
  const size_t n = columnWidths.size();
  layout.values.resize(n);
  layout.narrow.resize(n);
  layout.header.resize(n);
  long long total = 0;
  for (int w : columnWidths) total += w;
  const int whole = relative ? 100 : tableWidth;
  long long written = 0;
  for (size_t i = 0; i < n; ++i) {
    double q = 0;
    if (total != 0) {
      q = relative ? static_cast<double>(columnWidths[i]) / static_cast<double>(total) * 100.0
                   : static_cast<double>(static_cast<long long>(columnWidths[i]) * tableWidth) /
                         static_cast<double>(total);
    }
    const int value = RoundHalfEven(q);
    layout.values[i] = value;
    layout.narrow[i] = IsNarrow(value, tableWidth);
    if (layout.narrow[i]) continue;
    ++layout.shownCount;
    layout.header[i] = (i + 1 == n) ? ClampToInt(static_cast<double>(whole - written)) : value;
    written += layout.header[i];
  }
  return layout;
}

namespace {

// The entity of a byte that field values may not carry into the document as it is;
// null for every other byte.
constexpr std::array<const char*, 256> kEntities = [] {
  std::array<const char*, 256> table{};
  table['&'] = "&amp;";
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  table['"'] = "&quot;";
  return table;
}();

}  // namespace

size_t THTMLText::FirstSpecialByte(const std::string& out, size_t at) {
  while (at < out.size() && !kEntities[static_cast<unsigned char>(out[at])]) ++at;
  return at;
}

void THTMLText::EscapeTail(std::string& out, size_t first) {
  // Only the part from the first special byte on is rewritten.
  const std::string tail = out.substr(first);
  out.resize(first);
  for (const char c : tail) {
    if (const char* entity = kEntities[static_cast<unsigned char>(c)]) out.append(entity);
    else out.push_back(c);
  }
}

namespace {

// The one spelling of an attribute, for either kind of byte buffer. The value is
// always escaped: a font name or a file name may hold a quote, and the value must not
// end the attribute early whatever the other settings say.
template <typename Bytes>
void AppendAttributeTo(Bytes& out, const char* name, std::string_view value) {
  out.append(" ", 1);
  out.append(name, std::strlen(name));
  out.append("=\"", 2);
  size_t plain = 0;  // the start of the run of bytes not yet appended
  for (size_t i = 0; i < value.size(); ++i) {
    const char* entity = kEntities[static_cast<unsigned char>(value[i])];
    if (!entity) continue;
    out.append(value.data() + plain, i - plain);
    out.append(entity, std::strlen(entity));
    plain = i + 1;
  }
  out.append(value.data() + plain, value.size() - plain);
  out.append("\"", 1);
}

// Numbers hold none of the four, so they skip the scan.
template <typename Bytes>
void AppendPlainAttributeTo(Bytes& out, const char* name, std::string_view value) {
  out.append(" ", 1);
  out.append(name, std::strlen(name));
  out.append("=\"", 2);
  out.append(value.data(), value.size());
  out.append("\"", 1);
}

template <typename Bytes>
void AppendNumberAttributeTo(Bytes& out, const char* name, long long value) {
  char digits[24];
  const char* end = DigitText::PutSigned(digits, value);
  AppendPlainAttributeTo(out, name, std::string_view(digits, static_cast<size_t>(end - digits)));
}

}  // namespace

void THTMLText::AppendAttribute(QByteArray& out, const char* name, const QByteArray& value) {
  AppendAttributeTo(out, name, std::string_view(value.constData(), value.size()));
}

void THTMLText::AppendAttribute(QByteArray& out, const char* name, long long value) {
  AppendNumberAttributeTo(out, name, value);
}

void THTMLText::AppendAttribute(std::string& out, const char* name, std::string_view value) {
  AppendAttributeTo(out, name, value);
}

void THTMLText::AppendAttribute(std::string& out, const char* name, long long value) {
  AppendNumberAttributeTo(out, name, value);
}

QByteArray THTMLText::HeaderStyled(const QByteArray& caption, bool bold, bool italic,
                                   bool underline) {
  QByteArray text = caption;
  if (bold) text = "<B>" + text + "</B>";
  if (italic) text = "<I>" + text + "</I>";
  if (underline) text = "<U>" + text + "</U>";
  return text;
}

QByteArray THTMLText::DataStyleOpen(bool bold, bool italic, bool underline) {
  QByteArray open;
  if (italic) open += "<I>";
  if (bold) open += "<B>";
  if (underline) open += "<U>";
  return open;
}

QByteArray THTMLText::DataStyleClose(bool bold, bool italic, bool underline) {
  QByteArray close;
  if (underline) close += "</U>";
  if (bold) close += "</B>";
  if (italic) close += "</I>";
  return close;
}

QString THTMLText::PictureStem(const QString& fileNamePart) {
  QString stem;
  const int dot = fileNamePart.indexOf(QLatin1Char('.'));
  if (dot < 0) return stem;
  stem = fileNamePart.left(dot);
  for (QChar& c : stem)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return stem;
}

void THTMLText::AppendPictureNameEnd(std::string& out, long long recordNumber, int pictureOrdinal) {
  char text[48];
  char* end = text;
  *end++ = '_';
  end = DigitText::PutSigned(end, recordNumber);
  if (pictureOrdinal > 1) {
    *end++ = '_';
    end = DigitText::PutSigned(end, pictureOrdinal);
  }
  std::memcpy(end, ".bmp", 4);
  out.append(text, static_cast<size_t>(end + 4 - text));
}

int THTMLText::PictureWidth(int width, int height, int rowHeight) {
  // The scale is deliberately rounded to float: 17/30 lands just below its exact value,
  // which is what makes a 30x30 picture 16 wide rather than 17.
  const float scale = static_cast<float>(static_cast<double>(rowHeight) / height);
  return ClampToInt(std::trunc(static_cast<double>(width) * static_cast<double>(scale)));
}

QString THTMLText::BreakKey(const QString& value, int start, int length) {
  if (length < 0) return QString();
  if (start < 1) start = 1;
  if (start > value.size()) return QString();
  return value.mid(start - 1, length);
}
