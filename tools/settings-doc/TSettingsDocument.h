#pragma once
#include <QString>
#include <QStringList>

// Fills the settings into a manual page or the help file as the build writes them, from
// the settings listing (TSettingsListing), so that neither can say less or other than the
// tables. A template names what goes where with lines of their own:
//
//   %%GRID_SETTINGS_MAN%%       every setting of the grid, as .TP paragraphs
//   %%COLUMN_PROPERTIES_MAN%%   every property of a column, likewise
//   %%INSPECTOR_CONTENTS%%      the help's contents entries for the inspector's settings
//   %%TOOL_CONTENTS%%           and for the settings the inspector does not show
//   %%TOPIC NAME%%              the help topic of the setting NAME: its heading, whose id
//                               F1 opens, and its description
//   %%COLUMN_PROPERTIES_HTML%%  every property of a column, as an HTML table
//
// A template that gives any topic must give every setting's, each once.
class TSettingsDocument {
public:
  // `text` with its markers replaced; raises Exception naming the line of an unknown
  // marker, a topic of no setting or given twice, or a setting without its topic.
  static QString Fill(const QString& text);

  // `text` for groff: hyphens as \-, backslashes as \e, a leading dot or quote guarded.
  static QString ManText(const QString& text);
};
