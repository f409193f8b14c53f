#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// The text of an INI file as people write it by hand: "[SECTION]" lines, "NAME=VALUE"
// lines under them, blank lines and comments that start with ';' or '#'. Names, values and
// section names are trimmed; a value in double quotes loses them and keeps all that is
// inside. Nothing else is read into a value: commas, semicolons, backslashes and inner
// quotes are letters like any other, so a value reads back exactly as written.
struct TIniText {
  struct TEntry {
    QString name;
    QString value;
  };
  struct TSection {
    QString name;  // empty for the entries before the first section
    std::vector<TEntry> entries;
  };
  std::vector<TSection> sections;  // in the text's order, entries too
  std::vector<int> strayLines;     // numbers (from 1) of lines that are none of the above

  static TIniText Parse(const QByteArray& text);
  // The text of `sections`, each value quoted where Parse would otherwise change it.
  static QByteArray Format(const std::vector<TSection>& sections);
};
