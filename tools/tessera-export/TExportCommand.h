#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class TTessera;
class TTable;

// The command line of tessera-export, parsed, and its assignments applied to a grid.
//
//   tessera-export DATABASE TABLE [--set NAME=VALUE]... [--column FIELD.PROPERTY=VALUE]...
//
// Values are read leniently, as typed settings are: integers by the integer text rule
// (anything else is 0), Booleans as true when they begin with "t" or "T", enumerations
// by name (an unknown name is the first value), colours as an identifier, "$" hex or
// decimal, fonts as "Name,Size,[fsBold,...],Color".
class TExportCommand {
public:
  enum class TKind { Set, Column };
  struct TAssignment {
    TKind kind;
    QString target;    // setting name, or the field name of a column assignment
    QString property;  // the column's property (Width, Title.Caption, DisplayFormat, ...)
    QString value;
  };

  // Exit codes.
  static constexpr int kWritten = 0;
  static constexpr int kNotWritten = 1;
  static constexpr int kError = 2;

  static QString Usage();

  // Raises Exception with a usage complaint for unknown options, names or a missing
  // argument. `help` is set for --help (nothing else is then required).
  static TExportCommand Parse(const QStringList& arguments);

  bool help = false;
  QString database;
  QString table;
  std::vector<TAssignment> assignments;

  // Applies the assignments in order; raises for a column whose field the grid does
  // not show.
  void Apply(TTessera& grid) const;
};
