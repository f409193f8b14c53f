#pragma once
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The small, pure rules of the HTML export: every function here depends only on its
// arguments, so the export's exact text can be checked piece by piece.
class THTMLText {
public:
  // What an empty data cell shows: a non-breaking space and one blank (7 bytes).
  static constexpr const char* kFiller = "&nbsp; ";

  // What an HTMLFileName assignment keeps: an empty text is replaced by the
  // component's name, or by "tessera.htm" when that is empty too; ".htm" is appended
  // unless the text already holds it at its second character or later (case-sensitive,
  // first occurrence) or ends in "/" (a directory, no file: the export refuses it).
  static QString FileNameRule(const QString& text, const QString& componentName);

  // Limits of the numeric settings.
  static int ClampTableWidth(int value, bool relative);  // 40..200 or 100..2000
  static int ClampBox(int value);                        // 0..64

  // Six uppercase hex digits of an already resolved (non-system) colour value, red
  // first: the value's hex text padded to at least six digits, characters 5-6, 3-4
  // and 1-2 in that order (0x0000FF gives "FF0000").
  static QByteArray ColorHex(quint32 value);

  // Nearest integer, a tie going to the even neighbour (12.5 -> 12, 37.5 -> 38).
  // Clamped to the range of int; NaN gives 0.
  static int RoundHalfEven(double value);
  // A whole-numbered double as an int, clamped to its range (NaN gives 0).
  static int ClampToInt(double value);

  // Per-column width values of one run, the narrow rule and the header cells' WIDTH
  // values (the grid's last column, when shown, takes the remainder up to 100 or W).
  struct TWidthLayout {
    std::vector<int> values;   // width value per column
    std::vector<bool> narrow;  // left out of the document
    std::vector<int> header;   // WIDTH attribute per column (meaningless when narrow)
    int shownCount = 0;        // COLS
  };
  static TWidthLayout Widths(const std::vector<int>& columnWidths, int tableWidth, bool relative);
  // A width value w is narrow unless 50*w > W.
  static bool IsNarrow(int widthValue, int tableWidth);

  // Field values as document text: "&", "<", ">" and '"' become entities, every other
  // byte stays (UTF-8 passes through, line breaks too). Works in place on the bytes of
  // `out` from `from` on, so a cell's content is escaped where it was written; a text
  // without any of the four costs one scan and no copy.
  // Inline, as it runs for every cell of the export.
  static void EscapeFrom(std::string& out, size_t from) {
    const size_t first = FirstSpecial(out, from);
    if (first != out.size()) EscapeTail(out, first);
  }
  // Whether a text holds any of the four (as document text it would be escaped).
  static bool HoldsSpecial(QStringView text) {
    for (const QChar c : text)
      if (c == u'&' || c == u'<' || c == u'>' || c == u'"') return true;
    return false;
  }
  static bool HoldsSpecial(const QByteArray& text) {
    for (const char c : text)
      if (c == '&' || c == '<' || c == '>' || c == '"') return true;
    return false;
  }
  // Where the first of the four lies from `from` on; out.size() when there is none.
  static size_t FirstSpecial(const std::string& out, size_t from) {
    const char* data = out.data();
    const size_t end = out.size();
    size_t at = from;
    // Eight bytes at a time: most values hold none of the four, and most cells are short.
    for (; at + 8 <= end; at += 8)
      if (HasSpecialByte(Load8(data + at))) return FirstSpecialByte(out, at);
    const size_t rest = end - at;
    if (rest == 0) return end;
    if (end < 8) return FirstSpecialByte(out, at);
    // The last few bytes: the eight that end the buffer, with the ones before `at` (the
    // cell's own tags) shifted out as zero bytes, which are none of the four.
    const unsigned drop = static_cast<unsigned>(8 - rest) * 8;
    const std::uint64_t last = Load8(data + end - 8);
    const std::uint64_t tail =
        std::endian::native == std::endian::little ? last >> drop : last << drop;
    return HasSpecialByte(tail) ? FirstSpecialByte(out, at) : end;
  }

  // ` NAME="value"`, appended to out, the value escaped as an attribute value (the four
  // bytes above become entities), always: no setting lets a value end its attribute.
  static void AppendAttribute(QByteArray& out, const char* name, const QByteArray& value);
  static void AppendAttribute(QByteArray& out, const char* name, long long value);
  static void AppendAttribute(std::string& out, const char* name, std::string_view value);
  static void AppendAttribute(std::string& out, const char* name, long long value);

  // HTML font size from a point size: points - 7, unclamped.
  static int FontSize(int points) { return points - 7; }

  // Header captions nest bold innermost, then italic, then underline outermost.
  static QByteArray HeaderStyled(const QByteArray& caption, bool bold, bool italic, bool underline);
  // Data cells nest the other way round: underline innermost, then bold, then italic.
  // Gives the opening and closing tag runs put around the content text.
  static QByteArray DataStyleOpen(bool bold, bool italic, bool underline);
  static QByteArray DataStyleClose(bool bold, bool italic, bool underline);

  // The picture-name stem: the file-name part with A-Z lowered (nothing else changes),
  // cut before its first "."; empty when it has no ".".
  static QString PictureStem(const QString& fileNamePart);
  // A picture file is called "stem_N.bmp" for a row's first picture column (pictureOrdinal
  // 1); further picture columns of the same row are told apart as "stem_N_2.bmp",
  // "stem_N_3.bmp", ... This appends what follows the stem ("_N.bmp", "_N_2.bmp", ...).
  static void AppendPictureNameEnd(std::string& out, long long recordNumber, int pictureOrdinal);
  // IMG width at the given row height: the scale rowHeight/height held in single
  // precision, times the width, the fraction cut off (30x30 at 17 gives 16).
  static int PictureWidth(int width, int height, int rowHeight);

  // The break key: length characters from position start (counting from 1). A start
  // below 1 counts as 1; a start past the end or a negative length gives an empty key.
  static QString BreakKey(const QString& value, int start, int length);

private:
  // Whether any byte of the eight holds one of the four. A byte equals c exactly when
  // (byte ^ c) is zero, and "has a zero byte" is the classic (v - 0x01..) & ~v & 0x80..
  // test. '<' (3C) and '>' (3E) differ only in bit 1, '"' (22) and '&' (26) only in bit
  // 2, so setting that bit first makes two tests cover all four.
  static bool HasSpecialByte(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t angle = (word | kOnes * 0x02) ^ (kOnes * 0x3E);
    const std::uint64_t quoteOrAmp = (word | kOnes * 0x04) ^ (kOnes * 0x26);
    return (((angle - kOnes) & ~angle) | ((quoteOrAmp - kOnes) & ~quoteOrAmp)) & kHighs;
  }
  static std::uint64_t Load8(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
  }
  // Byte by byte from `at`: the first of the four, or out.size().
  static size_t FirstSpecialByte(const std::string& out, size_t at);
  static void EscapeTail(std::string& out, size_t first);
};
