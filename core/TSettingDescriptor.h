#pragma once
#include "SameText.h"
#include "TSettingReaders.h"

#include <QString>
#include <algorithm>
#include <array>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// How a table reaches one setting of a Target: the getter and the setter, both plain
// functions, typed by what the setting holds.
template <typename Target, typename Value>
struct TSettingAccess {
  Value (*get)(const Target&);
  void (*set)(Target&, Value);
};

// One row of a table of settings: the name typed and shown for it, what it does in one
// line (--help, the manual pages and the help file read it from here), its kind (with
// the names of an enumeration's or a Boolean's values), its help topic and its access.
// Rows are made by TSettingRows, which ties the kind to the type of the access:
// integers and enumerations are read and written as int (an enumeration by ordinal),
// Booleans as bool, colours as TColor, fonts as TFont, texts as QString.
template <typename Target>
struct TSettingDescriptor {
  using TAccess = std::variant<TSettingAccess<Target, int>, TSettingAccess<Target, bool>,
                               TSettingAccess<Target, TColor>, TSettingAccess<Target, TFont>,
                               TSettingAccess<Target, QString>>;
  // A value of the setting, of the type its access takes.
  using TValue = std::variant<int, bool, TColor, TFont, QString>;

  const char* name;
  const char* description;  // one sentence, no line break
  TSettingKind kind;
  TNameTable names;  // Enumeration: its values' names; Boolean: False, True; else empty
  int helpTopic;     // the help file's context number; -1 for none
  TAccess access;

  template <typename Value>
  const TSettingAccess<Target, Value>& Access() const {
    return std::get<TSettingAccess<Target, Value>>(access);
  }

  // The value as text: an integer in decimal (a minus sign, no padding), a Boolean or an
  // enumeration by its name (an ordinal outside the table by the first name), a text
  // unchanged. Colours and fonts have no text of their own: empty.
  QString Text(const Target& target) const {
    switch (kind) {
      case TSettingKind::Integer: return QString::number(Access<int>().get(target));
      case TSettingKind::Boolean: return NameAt(Access<bool>().get(target) ? 1 : 0);
      case TSettingKind::Enumeration: return NameAt(Access<int>().get(target));
      case TSettingKind::Text: return Access<QString>().get(target);
      case TSettingKind::Color:
      case TSettingKind::Font: break;
    }
    return QString();
  }

  // Reads `text` with the kind's lenient reader and hands the value to the setter. A
  // font's parts left out of the text keep the setting's current font.
  void Assign(Target& target, QStringView text) const {
    switch (kind) {
      case TSettingKind::Integer: Access<int>().set(target, TSettingReaders::Integer(text)); break;
      case TSettingKind::Boolean: Access<bool>().set(target, TSettingReaders::Boolean(text)); break;
      case TSettingKind::Enumeration:
        Access<int>().set(target, TSettingReaders::Enumeration(names, text));
        break;
      case TSettingKind::Color: Access<TColor>().set(target, TSettingReaders::Color(text)); break;
      case TSettingKind::Font: {
        const TSettingAccess<Target, TFont>& font = Access<TFont>();
        font.set(target, TSettingReaders::Font(text, font.get(target)));
        break;
      }
      case TSettingKind::Text: Access<QString>().set(target, text.toString()); break;
    }
  }

  TValue Value(const Target& target) const {
    return std::visit([&](const auto& a) -> TValue { return a.get(target); }, access);
  }
  // `value` must hold the type of the access (as Value and ReadStrict give it).
  void Set(Target& target, const TValue& value) const {
    std::visit(
        [&](const auto& a) {
          using THeld = decltype(a.get(target));
          a.set(target, std::get<THeld>(value));
        },
        access);
  }

  // The value that `text` names by the kind's strict reader; nothing when the text is
  // not a value of the kind. A font's parts left out of the text are those of
  // `target`'s current font, or of a default font without a target.
  std::optional<TValue> ReadStrict(QStringView text, const Target* target = nullptr) const {
    auto held = [](const auto& read) -> std::optional<TValue> {
      if (!read) return std::nullopt;
      return TValue(*read);
    };
    switch (kind) {
      case TSettingKind::Integer: return held(TSettingReaders::StrictInteger(text));
      case TSettingKind::Boolean: return held(TSettingReaders::StrictBoolean(text));
      case TSettingKind::Enumeration: return held(TSettingReaders::StrictEnumeration(names, text));
      case TSettingKind::Color: return held(TSettingReaders::StrictColor(text));
      case TSettingKind::Font:
        return held(
            TSettingReaders::StrictFont(text, target ? Access<TFont>().get(*target) : TFont()));
      case TSettingKind::Text: return TValue(text.toString());
    }
    return std::nullopt;
  }

private:
  QString NameAt(int ordinal) const {
    // A value outside its table cannot come from the setters; show the first name
    // rather than read past the table.
    if (ordinal < 0 || ordinal >= static_cast<int>(names.size())) ordinal = 0;
    return QString::fromLatin1(names[ordinal]);
  }
};

// The limits of a setting that is a width or a height in pixels: no less than 0 (a
// negative one would shrink the others' share or size a picture backwards) and no more
// than the grid's axes hold.
inline constexpr int kSmallestExtent = 0;
inline constexpr int kLargestExtent = 32767;

// Makers of table rows, one per kind, so that a row's kind always matches its access.
template <typename Target>
struct TSettingRows {
  template <typename Value>
  using TGet = Value (*)(const Target&);
  template <typename Value>
  using TSet = void (*)(Target&, Value);
  using TRow = TSettingDescriptor<Target>;

  static constexpr TRow Integer(const char* name, const char* description, int topic, TGet<int> get,
                                TSet<int> set) {
    return {name, description, TSettingKind::Integer,
            {},   topic,       TSettingAccess<Target, int>{get, set}};
  }
  static constexpr TRow Boolean(const char* name, const char* description, int topic,
                                TGet<bool> get, TSet<bool> set) {
    return {name,
            description,
            TSettingKind::Boolean,
            TSettingReaders::kBooleanNames,
            topic,
            TSettingAccess<Target, bool>{get, set}};
  }
  static constexpr TRow Enumeration(const char* name, const char* description, TNameTable names,
                                    int topic, TGet<int> get, TSet<int> set) {
    return {name,  description, TSettingKind::Enumeration,
            names, topic,       TSettingAccess<Target, int>{get, set}};
  }
  static constexpr TRow Color(const char* name, const char* description, int topic,
                              TGet<TColor> get, TSet<TColor> set) {
    return {name, description, TSettingKind::Color,
            {},   topic,       TSettingAccess<Target, TColor>{get, set}};
  }
  static constexpr TRow Font(const char* name, const char* description, int topic, TGet<TFont> get,
                             TSet<TFont> set) {
    return {name, description, TSettingKind::Font,
            {},   topic,       TSettingAccess<Target, TFont>{get, set}};
  }
  static constexpr TRow Text(const char* name, const char* description, int topic,
                             TGet<QString> get, TSet<QString> set) {
    return {name, description, TSettingKind::Text,
            {},   topic,       TSettingAccess<Target, QString>{get, set}};
  }
};

// The row of `table` named `name` by the typed-name rule (SameText); null when none is.
template <typename Target>
const TSettingDescriptor<Target>* FindSetting(std::span<const TSettingDescriptor<Target>> table,
                                              QStringView name) {
  for (const TSettingDescriptor<Target>& row : table)
    if (SameText(name, QLatin1StringView(row.name))) return &row;
  return nullptr;
}

// The position in `table` of the row named exactly `name`; not a constant (so a compile
// error where a constant is needed) when there is none.
template <typename Target>
constexpr int SettingRowOf(std::span<const TSettingDescriptor<Target>> table,
                           std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (name == table[i].name) return static_cast<int>(i);
  throw "no setting of that name";
}

// Whether every row of `table` says what it does: a description that is not empty, ends
// its sentence and fits on one line. Each table asserts it, so that a row without one
// does not build.
template <typename Target, std::size_t N>
constexpr bool EveryRowDescribed(const std::array<TSettingDescriptor<Target>, N>& table) {
  for (const TSettingDescriptor<Target>& row : table) {
    if (!row.description) return false;
    const std::string_view text(row.description);
    if (text.size() < 10 || text.back() != '.' || text.find('\n') != std::string_view::npos)
      return false;
  }
  return true;
}
