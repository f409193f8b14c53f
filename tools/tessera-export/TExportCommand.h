#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "TQueryParams.h"
#include "TSettingsFile.h"

#include <functional>

class QCommandLineParser;
class TDBGridColumns;
class TGridLook;
class TDataSet;
class TTable;

// The command line of tessera-export, parsed, and its assignments applied to a grid.
//
//   tessera-export [OPTIONS] DATABASE TABLE
//   tessera-export [OPTIONS] DATABASE --query SQL [--param NAME=VALUE]...
//   tessera-export [DATABASE] --list
//
// --set NAME=VALUE names a row of the grid's settings table (TGridLookSettings),
// --column FIELD.PROPERTY=VALUE one of a column's (TColumnSettings); names match with
// only A to Z folded. Values are read by the tables' strict readers (TSettingReaders):
// a value that is not one of its setting's kind is refused, never guessed at.
// -o FILE is --set HTMLFileName=FILE; -o - sends the document to standard output, and
// --picture-dir DIR then names the folder of its pictures.
// --settings FILE gives the assignments of a settings file (TSettingsFile) at its place
// among the others; --save-settings FILE writes the settings in force after them all,
// and without DATABASE is all the command does.
class TExportCommand {
public:
  struct TAssignment {
    QString option;     // as the user wrote it: "--set", "-o"
    int setting = -1;   // a grid setting, by its row in TGridLookSettings, or
    int property = -1;  // a property of the field `field`, by its row in TColumnSettings
    QString field;
    QString value;
    QString typed;  // the option and its value as given ("--set HTMLBorder=9", "-o -")
  };

  // Exit codes.
  static constexpr int kWritten = 0;
  static constexpr int kNotWritten = 1;
  static constexpr int kError = 2;
  static constexpr int kSignalBase = 128;  // plus the signal's number: 130, 143

  // The name that -o takes for standard output.
  static constexpr char kStandardOutput[] = "-";

  // What --help prints: the usage and options, every setting and column property with
  // its kind and default, how values are read, the exit codes and the environment.
  static QString Help();
  // What --version prints: the program's name and the project's version.
  static QString Version();

  // Raises Exception with a complaint and the usage line for an unknown option, a
  // missing argument, an unknown setting or property, or a value its setting's kind
  // cannot read. `arguments` starts with the program's name. Nothing else is required
  // for --help and --version.
  static TExportCommand Parse(const QStringList& arguments);

  bool help = false;
  bool version = false;
  bool quiet = false;           // no progress line
  bool standardOutput = false;  // -o -: the document goes to standard output
  bool list = false;            // --list: the database's tables, or the aliases
  QString pictureDir;           // --picture-dir, as given; only with -o -
  QString saveSettings;         // --save-settings FILE
  bool saveOnly = false;        // --save-settings without DATABASE: nothing is exported
  QString database;             // empty with --list alone, or when only saving
  QString table;                // empty with --query
  QString query;                // the query's text, read from its file or standard input
  TQueryParams params;          // --param, in the order given
  std::vector<TAssignment> assignments;

  // How the assignments reach a grid's look and columns: the look as the grid shows it,
  // a change made to it (the grid then shows the result), and the columns.
  struct TLookAccess {
    std::function<const TGridLook&()> read;
    std::function<void(const std::function<void(TGridLook&)>&)> change;
    TDBGridColumns& columns;
  };

  // Applies the assignments in order and gives a warning for each value that the grid
  // did not keep as given: limited by its setter, or changed by a later assignment.
  // Raises for a column whose field the grid does not show. Defined in TExportApply.h.
  QStringList Apply(const TLookAccess& grid) const;

  // Whether the export needs the program's measuring (TMeasure), which measures text in
  // fonts and resolves system colours through its platform's palette: a column of `table`
  // is left to its default width; Font is set (the rows take its height); or a value is a
  // system colour (clBtnFace, a font in clWindowText, ...). Otherwise the look writes the
  // same document on Qt Core alone.
  bool NeedsMeasuring(const TDataSet& table) const;

  // What --save-settings writes: every grid setting as a new grid holds it after the
  // assignments, and each column property given, by its last value.
  std::vector<TSettingsFile::TEntry> SettingsInForce() const;

  // Points `dataSet` at the table or query the command names.
  void SetSource(TTable& dataSet) const;

  // What the document's IMG SRC values put before a picture's file name: the
  // --picture-dir folder as given, percent-encoded, "/" at its end, so that a document
  // kept in the working directory finds its pictures (an absolute folder from anywhere
  // on the machine); empty when the pictures lie beside the document.
  QString PictureLink() const;
  // Raises the usage error of a document sent to standard output whose pictures have no
  // folder named: a column of pictures that the export writes, and no --picture-dir.
  void CheckPictureFolder(const TGridLook& look, const TDBGridColumns& columns) const;

private:
  static void Configure(QCommandLineParser& parser);
  // --query's value: the text itself, or read from @FILE or - (standard input).
  static QString QueryText(const QString& value);
};
