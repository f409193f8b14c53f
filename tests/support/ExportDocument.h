#pragma once
// The lines every exported document begins with, up to the first table's opening element,
// for the tests that read documents back line by line.
#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList DocumentHead(const QString& title = QString()) {
  return {QStringLiteral("<HTML>"),
          QStringLiteral("<HEAD>"),
          QStringLiteral("  <META HTTP-EQUIV=\"Content-Type\""
                         " CONTENT=\"text/html; charset=utf-8\">"),
          QStringLiteral("  <TITLE>") + title + QStringLiteral("</TITLE>"),
          QStringLiteral("</HEAD>"),
          QString(),
          QStringLiteral("<BODY>"),
          QStringLiteral("<CENTER><H1>") + title + QStringLiteral("</H1></CENTER>")};
}

// Where the first table's opening element stands among a document's lines.
inline qsizetype TableLine() { return DocumentHead().size(); }

}  // namespace testsupport
