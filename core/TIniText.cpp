/*
 * Turns INI text into sections and entries in one pass, and writes such sections back as text.
 * Repeated sections and names are kept as separate items, not merged.
 */
#include "TIniText.h"

#include <QList>

TIniText TIniText::Parse(const QByteArray& text) {
  TIniText ini;
  int number = 0;
  for (const QByteArray& raw : text.split('\n')) {
    ++number;
    // Trimming also removes the carriage return left by splitting CRLF text at the line feed.
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      ini.sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // Catches both a missing '=' and an empty name. Only the first '=' divides, so A=b=c gives the
    // value b=c.
    if (eq <= 0) {
      ini.strayLines.push_back(number);
      continue;
    }
    QString value = line.mid(eq + 1).trimmed();
    // The length test keeps a lone quote, which is both first and last character, as a value.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
      value = value.mid(1, value.size() - 2);
    if (ini.sections.empty()) ini.sections.push_back({});
    ini.sections.back().entries.push_back({line.left(eq).trimmed(), value});
  }
  return ini;
}

QByteArray TIniText::Format(const std::vector<TSection>& sections) {
  QByteArray text;
  for (const TSection& section : sections) {
    if (!text.isEmpty()) text += '\n';
    text += '[' + section.name.toUtf8() + "]\n";
    for (const TEntry& entry : section.entries) {
      // Blanks at either end, or quotes around it, would not survive a reading bare.
      const bool quoted = entry.value != entry.value.trimmed() ||
                          (entry.value.startsWith(u'"') && entry.value.endsWith(u'"'));
      const QByteArray value = entry.value.toUtf8();
      text += entry.name.toUtf8() + '=' + (quoted ? '"' + value + '"' : value) + '\n';
    }
  }
  return text;
}
