#pragma once
#include <QString>
#include <string>

// Where the formatters write: a QString for the user interface, or UTF-8 bytes for
// the export, which writes a million cells and should not build a QString for each.
// Both take ASCII characters and pieces as they are and locale texts (separators,
// names) as QStrings.

struct QStringSink {
  QString& out;
  void Char(char c) { out += QLatin1Char(c); }
  void Ascii(const char* text, qsizetype size) { out.append(QLatin1StringView(text, size)); }
  void Text(const QString& text) { out += text; }
};

struct Utf8Sink {
  std::string& out;
  void Char(char c) { out.push_back(c); }
  void Ascii(const char* text, qsizetype size) { out.append(text, static_cast<size_t>(size)); }
  void Text(const QString& text) {
    // Separators are one ASCII character.
    if (text.size() == 1 && text.front().unicode() < 0x80)
      out.push_back(static_cast<char>(text.front().unicode()));
    else AppendUtf8(out, text);
  }

  // Locale texts are nearly always short ASCII: copied code unit by code unit, and
  // converted as a whole only from the first character that is not.
  static void AppendUtf8(std::string& out, const QString& text) {
    const qsizetype n = text.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
      if (p[i] >= 0x80) {
        const QByteArray rest = QStringView(text).mid(i).toUtf8();
        out.append(rest.constData(), static_cast<size_t>(rest.size()));
        return;
      }
      out.push_back(static_cast<char>(p[i]));
    }
  }
};
