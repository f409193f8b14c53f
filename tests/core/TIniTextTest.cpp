// Hand-written INI text: values read exactly as written, and what Format writes reads
// back the same.
#include "TIniText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each section as "[name] a=1 | b=2", and the stray lines' numbers.
QStringList Shown(const TIniText& ini) {
  QStringList shown;
  for (const TIniText::TSection& section : ini.sections) {
    QStringList entries;
    for (const TIniText::TEntry& entry : section.entries)
      entries << entry.name + u'=' + entry.value;
    // A section without entries still ends in the blank after its bracket, so the cases expect
    // "[s] " and not "[s]".
    shown << u'[' + section.name + QStringLiteral("] ") + entries.join(QStringLiteral(" | "));
  }
  // Stray lines come after all sections wherever they stood in the text. Their numbers count every
  // line from 1, the section line included: "no equals" on the third line gives "stray 3".
  for (const int line : ini.strayLines) shown << QStringLiteral("stray %1").arg(line);
  return shown;
}

TEST(TIniTextTest, ValuesAreReadAsWritten) {
  struct Case {
    const char* what;
    QByteArray text;
    QStringList shown;
  };
  const Case cases[] = {
      {"sections, blanks trimmed and comments",
       "; note\n [ one ] \n a = 1 \n#x=2\n\n[two]\nb=\n",
       {"[one] a=1", "[two] b="}},
      {"commas, semicolons, slashes and inner quotes are letters",
       "[s]\nv=yes;no\nw=Arial, 12\nx=a\\b/c\ny=say \"hi\"\n",
       {"[s] v=yes;no | w=Arial, 12 | x=a\\b/c | y=say \"hi\""}},
      {"quotes around a value go, with what is inside kept",
       "[s]\nv=\" padded ; \"\n",
       {"[s] v= padded ; "}},
      {"a name before any section, CRLF lines, a stray line",
       "k=v\r\n[s]\r\nno equals\r\n",
       {"[] k=v", "[s] ", "stray 3"}},
      {"an empty name is no setting", "[s]\n=v\n", {"[s] ", "stray 2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(TIniText::Parse(c.text)), c.shown) << c.what;
}

TEST(TIniTextTest, WhatIsFormattedReadsBackTheSame) {
  // Written bare, the blanks around the first value would be trimmed on reading, so it has to be
  // quoted. The second value has quotes of its own and needs another pair, because reading takes
  // one pair away.
  const std::vector<TIniText::TSection> sections = {
      {QStringLiteral("grid"),
       {{QStringLiteral("Title"), QStringLiteral(" blanks at both ends ")},
        {QStringLiteral("Quoted"), QStringLiteral("\"in quotes\"")},
        {QStringLiteral("List"), QStringLiteral("a;b, c")},
        {QStringLiteral("Empty"), QString()}}},
      {QStringLiteral("column.x"), {{QStringLiteral("Width"), QStringLiteral("5")}}},
  };
  const QByteArray text = TIniText::Format(sections);
  // The exact text is checked as well: a blank line between sections but none after the last, and
  // quotes only where a bare value would read back differently.
  EXPECT_EQ(text,
            "[grid]\nTitle=\" blanks at both ends \"\nQuoted=\"\"in quotes\"\"\n"
            "List=a;b, c\nEmpty=\n\n[column.x]\nWidth=5\n");
  const TIniText read = TIniText::Parse(text);
  EXPECT_TRUE(read.strayLines.empty());
  // The sizes are asserted, not just expected, because the loops index what was read by the
  // positions in what was written.
  ASSERT_EQ(read.sections.size(), sections.size());
  for (std::size_t s = 0; s < sections.size(); ++s) {
    EXPECT_EQ(read.sections[s].name, sections[s].name);
    ASSERT_EQ(read.sections[s].entries.size(), sections[s].entries.size());
    for (std::size_t e = 0; e < sections[s].entries.size(); ++e) {
      EXPECT_EQ(read.sections[s].entries[e].name, sections[s].entries[e].name);
      EXPECT_EQ(read.sections[s].entries[e].value, sections[s].entries[e].value);
    }
  }
}

}  // namespace
