#pragma once
// The assignments of a tessera-export command applied to a grid's look, through the
// settings table (TGridLookSettings), and to its columns (TColumnSettings).
#include "TExportCommand.h"

#include "EUsageError.h"
#include "ProgramOptions.h"
#include "TColumn.h"
#include "TColumnSettings.h"
#include "TGridLookSettings.h"
#include "TSettingReaders.h"
#include "TSettingText.h"

#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

namespace exportcommand {

inline constexpr char kProgram[] = "tessera-export";
inline constexpr char kUsage[] =
    "usage: tessera-export [OPTIONS] DATABASE TABLE (--help lists them)";

[[noreturn]] inline void Complain(const QString& what) {
  throw EUsageError(QStringLiteral("%1: %2\n%3").arg(kProgram, what, kUsage));
}

// Writes a message of the tool's own on standard error, after the tool's name, as every
// line it says there begins.
inline void PrintError(const QString& text) {
  ProgramOptions::Print(stderr, QStringLiteral("%1: %2").arg(kProgram, text));
}

using settingtext::KindOf;

template <typename Target>
[[noreturn]] void RefuseUnreadable(const TExportCommand::TAssignment& a,
                                   const TSettingDescriptor<Target>& row) {
  Complain(QStringLiteral("%1: '%2' is not a value of %3 (%4)")
               .arg(a.typed, a.value, QString::fromLatin1(row.name), KindOf(row.kind, row.names)));
}

// One assignment made: the setting, its target and the value the target held right
// after it, to tell a later change from a limit.
struct TMade {
  const TExportCommand::TAssignment* assignment;
  std::function<QString()> changedTo;  // the final value's text when it differs; else empty
};

// The value `a` left in the target, read through `read`: a warning when it is not the
// `value` given, and what tells a later change from it.
template <typename Target>
TMade Kept(const TSettingDescriptor<Target>& row, std::function<const Target&()> read,
           const TExportCommand::TAssignment& a,
           const typename TSettingDescriptor<Target>::TValue& value, QStringList& warnings) {
  const auto kept = row.Value(read());
  // A text is stored by its own rule (a file name gains ".htm"), which is no limit.
  if (kept != value && row.kind != TSettingKind::Text)
    warnings << QStringLiteral("%1: warning: %2 is out of range; %3 was used")
                    .arg(kProgram, a.typed, settingtext::ShownValue(row, kept));
  return TMade{&a, [read, &row, kept]() -> QString {
                 const auto now = row.Value(read());
                 return now == kept ? QString() : settingtext::ShownValue(row, now);
               }};
}

}  // namespace exportcommand

inline QStringList TExportCommand::Apply(const TLookAccess& grid) const {
  using namespace exportcommand;
  QStringList warnings;
  std::vector<TMade> made;
  for (const TAssignment& a : assignments) {
    if (a.setting >= 0) {
      const TGridLookSettings::TRow& row = TGridLookSettings::All()[a.setting];
      const auto value = row.ReadStrict(a.value, &grid.read());
      if (!value) RefuseUnreadable(a, row);
      grid.change([&](TGridLook& look) { row.Set(look, *value); });
      made.push_back(Kept(row, grid.read, a, *value, warnings));
      continue;
    }
    TColumn* column = nullptr;
    for (int i = 0; i < grid.columns.Count() && !column; ++i) {
      TColumn* c = grid.columns.Items(i);
      if (c->FieldName().compare(a.field, Qt::CaseInsensitive) == 0) column = c;
    }
    if (!column) throw Exception(QStringLiteral("%1: Field '%2' not found").arg(a.typed, a.field));
    const TColumnSettings::TRow& row = TColumnSettings::All()[a.property];
    const auto value = row.ReadStrict(a.value, column);
    if (!value) RefuseUnreadable(a, row);
    row.Set(*column, *value);
    made.push_back(
        Kept(row, std::function<const TColumn&()>([column]() -> const TColumn& { return *column; }),
             a, *value, warnings));
  }
  for (const TMade& m : made) {
    const QString now = m.changedTo();
    if (!now.isEmpty())
      warnings << QStringLiteral("%1: warning: %2 was overridden by a later setting; %3 was used")
                      .arg(kProgram, m.assignment->typed, now);
  }
  return warnings;
}
