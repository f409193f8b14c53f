#pragma once
#include <QString>
#include <vector>

// Every setting of the grid (TGridLookSettings) and every property of a column
// (TColumnSettings) as a reader is told about it: its name, kind, default and what it
// does. tessera-export's --help, the manual pages and the help file are all written from
// these lists, so that none of them says less or other than the tables.
class TSettingsListing {
public:
  struct TEntry {
    QString name;
    QString kind;         // "integer", "colour", ..., or the values' names: "baNone | baSum"
    QString byDefault;    // as the setting's reader reads it; empty: an empty text
    QString description;  // one sentence
    int helpTopic = -1;   // the help file's topic; -1 for none
  };

  // The grid's settings, in the table's order, with the defaults of a new grid.
  static std::vector<TEntry> GridSettings();
  // A column's properties, in the table's order, with what each follows when not set.
  static std::vector<TEntry> ColumnProperties();

  // The listing for a terminal: per entry a line "  NAME  KIND; default DEFAULT" and the
  // description under it, wrapped to fit 80 columns.
  static QString PlainText(const std::vector<TEntry>& entries);
};
