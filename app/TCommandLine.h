#pragma once
#include <QString>
#include <QStringList>

class QCommandLineParser;

// The program's command line, parsed:
//
//   tessera [OPTIONS] [DATABASE [TABLE]]
//
// DATABASE is an alias or the path of a database file, TABLE one of its tables; the
// main window opens them once it has started (TForm1::OpenGiven). Without arguments the
// program starts as it always has.
class TCommandLine {
public:
  // Exit code of a command line that cannot be read; --help and --version exit with 0.
  static constexpr int kError = 2;

  // What --help prints: usage, options, arguments, and the files the program reads.
  static QString Help();
  // What --version prints: "tessera" and the project's version.
  static QString Version();

  // Raises Exception with a complaint and the usage line for an unknown option or a
  // third argument. `arguments` starts with the program's name.
  static TCommandLine Parse(const QStringList& arguments);

  bool help = false;
  bool version = false;
  QString database;  // empty: none given
  QString table;     // empty: none given

private:
  static void Configure(QCommandLineParser& parser);
};
