// The program's command line: read by TCommandLine, and answered by the built program
// before any window system is reached (--help, --version, mistakes).
#include "Exception.h"
#include "QStringPrinting.h"
#include "TCommandLine.h"
#include "TesseraVersion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Checks the command line at two levels: first TCommandLine::Parse is called directly on argument
// lists, then the built executable is started as a child process and its exit code and both output
// streams are compared. RunProgram does the starting and hands back a Result, with or without a
// display. The refusal tests at both levels expect this usage line after the complaint, so a new
// wording in the program has to be matched here.
constexpr char kUsage[] = "usage: tessera [OPTIONS] [DATABASE [TABLE]] (--help lists them)";

TEST(CommandLine, ReadsTheDatabaseAndTableOrTheOptions) {
  // Two rows fix precedence. "DEMO --help" leaves the database empty, so a help request drops the
  // names given with it, and "--version a b c" is accepted although three names alone would be
  // refused. In the row with "--", what follows is taken as names even with a leading dash.
  struct Case {
    QStringList arguments;  // after the program's name
    bool help;
    bool version;
    QString database;
    QString table;
  } const cases[] = {
      {{}, false, false, "", ""},
      {{"DEMO"}, false, false, "DEMO", ""},
      {{"/data/sales.db", "orders"}, false, false, "/data/sales.db", "orders"},
      {{"--", "-odd.db", "-t"}, false, false, "-odd.db", "-t"},
      {{"-h"}, true, false, "", ""},
      {{"DEMO", "--help"}, true, false, "", ""},
      {{"-V"}, false, true, "", ""},
      {{"--version", "a", "b", "c"}, false, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const TCommandLine command =
        TCommandLine::Parse(QStringList{QStringLiteral("tessera")} + c.arguments);
    EXPECT_EQ(command.help, c.help);
    EXPECT_EQ(command.version, c.version);
    EXPECT_EQ(command.database, c.database);
    EXPECT_EQ(command.table, c.table);
  }
}

TEST(CommandLine, RefusesAnUnknownOptionAndAThirdArgument) {
  struct Case {
    QStringList arguments;
    QString complaint;
  } const cases[] = {
      {{"--bogus"}, "tessera: Unknown option 'bogus'."},
      {{"DEMO", "countries", "more"}, "tessera: unexpected argument 'more'"},
  };
  for (const Case& c : cases) {
    // Parse reports a mistake by throwing. The failure after the call is reached only when it
    // returns, and the loop then goes on to the next case.
    try {
      TCommandLine::Parse(QStringList{QStringLiteral("tessera")} + c.arguments);
      ADD_FAILURE() << "accepted " << c.arguments.join(' ').toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.complaint + QLatin1Char('\n') + QLatin1String(kUsage));
    }
  }
}

struct Result {
  // -1 when the process did not exit normally, so a crash cannot pass for the expected 0.
  int exitCode;
  QString out;
  QString err;
};

// The built program, given `arguments`, on the offscreen platform or with no display at
// all (the X11 platform without $DISPLAY), where reaching the window system would end it
// with Qt's complaint.
Result RunProgram(const QStringList& arguments, bool display) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Both display variables are removed from the inherited environment, so the developer's own
  // desktop cannot make the run without a display succeed.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     display ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(TESSERA_PROGRAM), arguments);
  // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(' ').toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLineProgram, AnswersVersionAndHelpWithoutOpeningAWindow) {
  for (const bool display : {true, false}) {
    SCOPED_TRACE(display ? "offscreen" : "no display");
    for (const char* option : {"--version", "-V"}) {
      const Result r = RunProgram({QString::fromLatin1(option)}, display);
      EXPECT_EQ(r.exitCode, 0) << option;
      EXPECT_EQ(r.out, QStringLiteral("tessera " TESSERA_VERSION "\n")) << option;
      EXPECT_EQ(r.err, QString()) << option;
    }
    const Result help = RunProgram({QStringLiteral("--help")}, display);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, QString());
    const QStringList lines = help.out.split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    // Only the two ends of the line are compared; what stands between them is left free.
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Usage: ")));
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("tessera [options] [DATABASE [TABLE]]")))
        << lines.front().toStdString();
    // The list is searched for whole lines, so indentation and column spacing count too.
    for (const char* text :
         {"  -h, --help     Shows this help and exits.",
          "  -V, --version  Shows the version and exits.",
          "  DATABASE       An alias, or the path of a SQLite file.",
          "  TABLE          A table of that database.", "  $XDG_CONFIG_HOME/tessera/aliases.ini",
          "  $XDG_CONFIG_HOME/tessera/recent.ini", "  $XDG_CONFIG_HOME/tessera/queries.ini"})
      EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text << "\n"
                                                           << help.out.toStdString();
  }
}

TEST(CommandLineProgram, RefusesWhatItCannotReadWithExitCodeTwo) {
  struct Case {
    QStringList arguments;
    QString complaint;
  } const cases[] = {
      {{"--bogus"}, "tessera: Unknown option 'bogus'."},
      {{"-platform", "offscreen"}, "tessera: Unknown option 'platform'."},
      {{"DEMO", "countries", "more"}, "tessera: unexpected argument 'more'"},
  };
  for (const Case& c : cases) {
    // Run without a display, so the refusal must come before Qt connects to one. The "-platform"
    // row shows the same: QApplication would have taken that option for itself.
    const Result r = RunProgram(c.arguments, false);
    EXPECT_EQ(r.exitCode, TCommandLine::kError) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(r.out, QString());
    // Standard error carries the exception's text plus one closing line break.
    EXPECT_EQ(r.err, c.complaint + QLatin1Char('\n') + QLatin1String(kUsage) + QLatin1Char('\n'));
  }
}

}  // namespace
