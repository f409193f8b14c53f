#pragma once
#include "TColumnSettings.h"
#include "TTesseraSettings.h"

#include <QString>
#include <QStringList>
#include <vector>

class TTessera;

// The command line of tessera-export, parsed, and its assignments applied to a grid.
//
//   tessera-export DATABASE TABLE [--set NAME=VALUE]... [--column FIELD.PROPERTY=VALUE]...
//
// NAME is a row of the grid's settings table (TTesseraSettings), PROPERTY one of a
// column's (TColumnSettings); both are matched with only A to Z folded. Values are read
// by the tables' lenient per-kind readers (TSettingReaders), as the inspector reads
// typed settings.
class TExportCommand {
public:
  struct TAssignment {
    const TTesseraSettings::TRow* setting = nullptr;  // a --set, or
    const TColumnSettings::TRow* property = nullptr;  // a --column of the field `field`
    QString field;
    QString value;
  };

  // Exit codes.
  static constexpr int kWritten = 0;
  static constexpr int kNotWritten = 1;
  static constexpr int kError = 2;

  static QString Usage();
  // What --help prints: the usage line, then every setting and column property with the
  // values it takes, then how values are read.
  static QString Help();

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
