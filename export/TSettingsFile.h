#pragma once
#include <QString>
#include <vector>

class TDBGridColumns;
class TGridLook;

// A settings file: the grid's settings (TGridLookSettings) and columns' properties
// (TColumnSettings) by the names --set and --column take, in an INI file that
// tessera-export (--settings, --save-settings) and the program (File, Load Settings and
// Save Settings) both read and write:
//
//   [grid]
//   HTMLBreak=continent
//   HTMLBreakAction=baSum
//   [column.area]
//   DisplayFormat="#,##0.0"
//   Title.Caption=Area
//
// Names match with only A to Z folded. Values are read as written (TIniText: a comma or
// a semicolon is a letter like any other, double quotes around a value are dropped) by
// the settings' strict readers.
class TSettingsFile {
public:
  static constexpr char kGridSection[] = "grid";
  static constexpr char kColumnPrefix[] = "column.";

  struct TEntry {
    QString field;      // the column's field; empty for the grid's settings
    int setting = -1;   // a grid setting, by its row in TGridLookSettings, or
    int property = -1;  // a column property, by its row in TColumnSettings
    QString value;      // as its setting's strict reader reads it
    QString where;      // "PATH: [SECTION] KEY", for the messages about it
  };

  // The entries of the file at `path`, grid first, each section's in the order of its
  // settings table. Raises Exception naming the file, and the section and key where there is
  // one: a file that cannot be read or is not an INI file, an unknown section, setting or
  // property, a value its setting cannot read.
  static std::vector<TEntry> Read(const QString& path);

  // Writes `entries` to `path`, replacing the file; raises Exception naming the file
  // when it cannot be written. The file is replaced only once written whole.
  static void Write(const QString& path, const std::vector<TEntry>& entries);

  // Every setting of `look`, as it holds them.
  static std::vector<TEntry> OfLook(const TGridLook& look);
  // The values that the columns hold as their own (set in the column properties dialog
  // or by a settings file), and their fields' display settings that differ from the
  // fields' defaults.
  static std::vector<TEntry> OfColumns(const TDBGridColumns& columns);

  // Sets the grid's entries on `look`, in order.
  static void ApplyToLook(const std::vector<TEntry>& entries, TGridLook& look);
  // Sets the column entries on the columns of their fields; raises for a field that no
  // column shows ("PATH: [column.F]: Field 'F' not found").
  static void ApplyToColumns(const std::vector<TEntry>& entries, TDBGridColumns& columns);
};
