/*
 * Fills a text template with entries from TSettingsListing, as man markup or as HTML. Fill walks
 * the lines, copies ordinary ones and replaces marker lines with generated text; a marker it does
 * not know raises an Exception. Contents links and topic headings both build their anchor from
 * helpTopic, which is what makes them meet.
 */
#include "TSettingsDocument.h"

#include "Exception.h"
#include "TGridLookSettings.h"
#include "TSettingsListing.h"

#include <algorithm>
#include <set>

namespace {

constexpr QLatin1StringView kMarker("%%");

// The line after .TP is the paragraph's tag, here the name in bold; the lines after it form the
// body.
QString ManEntries(const std::vector<TSettingsListing::TEntry>& entries) {
  QStringList lines;
  for (const TSettingsListing::TEntry& e : entries) {
    lines << QStringLiteral(".TP") << QStringLiteral(".B ") + TSettingsDocument::ManText(e.name);
    lines << TSettingsDocument::ManText(
        QStringLiteral("%1; default %2.")
            .arg(e.kind, e.byDefault.isEmpty() ? QStringLiteral("(empty)") : e.byDefault));
    lines << QStringLiteral(".br") << TSettingsDocument::ManText(e.description);
  }
  return lines.join(QLatin1Char('\n'));
}

// The range is half open, so two calls that share a bound split the settings without overlap or
// omission.
QString ContentsEntries(std::size_t from, std::size_t to) {
  const auto settings = TSettingsListing::GridSettings();
  QStringList lines;
  for (std::size_t i = from; i < to; ++i)
    lines << QStringLiteral("  <li><a href=\"#topic%1\">%2</a></li>")
                 .arg(settings[i].helpTopic)
                 .arg(settings[i].name);
  return lines.join(QLatin1Char('\n'));
}

QString ColumnTable() {
  QStringList lines{QStringLiteral("<table class=\"values\">")};
  // One arg call with three values fills the places together, so a %2 inside a name stays as text.
  for (const TSettingsListing::TEntry& e : TSettingsListing::ColumnProperties())
    lines << QStringLiteral("<tr><td><code>%1</code></td><td>%2</td><td>%3</td></tr>")
                 .arg(e.name.toHtmlEscaped(), e.kind.toHtmlEscaped(),
                      e.description.toHtmlEscaped());
  lines << QStringLiteral("</table>");
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString TSettingsDocument::ManText(const QString& text) {
  QString out = text;
  // Backslashes go first, since the hyphen step adds new ones that must stay: a-b\c becomes
  // a\-b\ec.
  out.replace(QLatin1Char('\\'), QLatin1String("\\e"));
  out.replace(QLatin1Char('-'), QLatin1String("\\-"));
  // A leading dot or apostrophe would make roff read the line as a request; the zero-width \&
  // prevents that. It is added last so that its own backslash is not escaped.
  if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
    out.prepend(QLatin1String("\\&"));
  return out;
}

QString TSettingsDocument::Fill(const QString& text) {
  const auto settings = TSettingsListing::GridSettings();
  QStringList out;
  std::set<QString> topics;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    // A marker has to fill its line, without indentation or trailing blanks, and needs a character
    // between the signs: %%% and %%%% are copied as text.
    if (!line.startsWith(kMarker) || !line.endsWith(kMarker) || line.size() < 5) {
      out << line;
      continue;
    }
    const QString marker = line.mid(2, line.size() - 4);
    const QString where = QStringLiteral("line %1: ").arg(n + 1);
    if (marker == QLatin1String("GRID_SETTINGS_MAN")) {
      out << ManEntries(settings);
    } else if (marker == QLatin1String("COLUMN_PROPERTIES_MAN")) {
      out << ManEntries(TSettingsListing::ColumnProperties());
    } else if (marker == QLatin1String("INSPECTOR_CONTENTS")) {
      out << ContentsEntries(0, TGridLookSettings::kInspectorRows);
    } else if (marker == QLatin1String("TOOL_CONTENTS")) {
      out << ContentsEntries(TGridLookSettings::kInspectorRows, settings.size());
    } else if (marker == QLatin1String("COLUMN_PROPERTIES_HTML")) {
      out << ColumnTable();
    } else if (marker.startsWith(QLatin1String("TOPIC "))) {
      // From %%TOPIC Font%% the first cut leaves TOPIC Font, and dropping six characters leaves
      // Font.
      const QString name = marker.mid(6);
      const auto found = std::find_if(settings.begin(), settings.end(),
                                      [&](const auto& e) { return e.name == name; });
      if (found == settings.end())
        throw Exception(where + QStringLiteral("no setting is called '%1'").arg(name));
      if (!topics.insert(name).second)
        throw Exception(where + QStringLiteral("the topic of '%1' is given again").arg(name));
      out << QStringLiteral("<h3 id=\"topic%1\">%2</h3>").arg(found->helpTopic).arg(name);
      out << QStringLiteral("<p class=\"summary\">%1</p>").arg(found->description.toHtmlEscaped());
    } else {
      throw Exception(where + QStringLiteral("unknown marker '%1'").arg(line));
    }
  }
  // Completeness is checked only when the text has at least one topic, so a template without
  // topics passes, while one that covers some settings must cover them all.
  if (!topics.empty())
    for (const TSettingsListing::TEntry& e : settings)
      if (!topics.count(e.name))
        throw Exception(QStringLiteral("no topic for the setting '%1'").arg(e.name));
  return out.join(QLatin1Char('\n'));
}
