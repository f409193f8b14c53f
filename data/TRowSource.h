#pragma once
#include "TFieldValue.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <span>

class TField;

// The records of one relation (a table, a view, a query) read once, front to back: what
// a reader of a whole relation (the export) sees of its source. It knows nothing of
// grids, bookmarks or a current record that anyone else looks at; whoever hands a
// source in keeps whatever else the source's owner must keep (a grid's place on its
// dataset).
//
// Open, then Next until it gives false, then Close. The first Next is on the first
// record. After a Next that gave true, Values holds that record's values, one per field
// in field order (a field's Index is its place); they stay valid until the next Next or
// Close. A reader takes them once per record and reads every value from there, so a
// value costs no call through this interface.
//
// It lives with the data layer, beside the relations that serve it, rather than with
// the export that reads it: a table's dataset serves it through TDataSetRows today, and
// a query or any other relation serves it the same way without the export changing.
// (A driver's TRowCursor is the positional reading under one keyless relation; this is
// what a relation offers its readers.)
class TRowSource {
public:
  virtual ~TRowSource() = default;

  // Whether the relation can be read now (a dataset that is open). A reader of a source
  // that cannot reads nothing and writes nothing.
  virtual bool Available() const = 0;
  // Starts a reading before the first record. Raises what opening raises.
  virtual void Open() = 0;
  // Moves to the next record; false after the last (and for every call after that).
  // Raises what reading raises.
  virtual bool Next() = 0;
  // The current record's values; empty before the first Next and after the last.
  virtual std::span<const TFieldValue> Values() const = 0;
  // Gives back what the reading holds (a cursor, a database lock): after every Open,
  // also one that raised or a reading stopped before its end. Never raises.
  virtual void Close() noexcept = 0;

  // The field of that name, in any letter case; null when there is none. Fields
  // describe the values (kind, display format); they live as long as the source.
  virtual const TField* FindField(const QString& name) const = 0;
  // The local files the records are read from, as absolute paths (none for a server or
  // memory): whatever writes files while reading must not open one of them.
  virtual QStringList SourceFiles() const { return {}; }
  // How many records a reading gives, when the source can tell (counting may read the
  // whole relation, so a watcher asks only when it shows a total); nothing otherwise.
  virtual std::optional<qint64> RecordCount() const { return std::nullopt; }
};
