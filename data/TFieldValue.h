#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <vector>

// One stored value as the database holds it: SQLite's five storage classes. Text is
// kept as the database's UTF-8 bytes so that readers that want bytes never convert.
struct TFieldValue {
  enum Kind : quint8 { Null, Integer, Float, Text, Blob };

  Kind kind = Null;
  qint64 integer = 0;  // Integer
  double real = 0;     // Float
  QByteArray bytes;    // Text (UTF-8) or Blob

  bool IsNull() const { return kind == Null; }
  static TFieldValue FromInteger(qint64 v) {
    TFieldValue r;
    r.kind = Integer;
    r.integer = v;
    return r;
  }
  static TFieldValue FromFloat(double v) {
    TFieldValue r;
    r.kind = Float;
    r.real = v;
    return r;
  }
  static TFieldValue FromText(QByteArray utf8) {
    TFieldValue r;
    r.kind = Text;
    r.bytes = std::move(utf8);
    return r;
  }
  static TFieldValue FromBlob(QByteArray b) {
    TFieldValue r;
    r.kind = Blob;
    r.bytes = std::move(b);
    return r;
  }

  friend bool operator==(const TFieldValue& a, const TFieldValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
      case Null: return true;
      case Integer: return a.integer == b.integer;
      case Float: return a.real == b.real;
      default: return a.bytes == b.bytes;
    }
  }
};

// The values that identify one record in its table (the rowid, or the primary key
// columns of a table without rowid), in key order.
using TRecordKey = std::vector<TFieldValue>;

// One record buffer: its key and one value per field, in field order.
struct TRecord {
  TRecordKey key;
  // The row's version as the database gave it with the values (null where the driver
  // keeps none): a change is written only over the version it was read at.
  TFieldValue version;
  std::vector<TFieldValue> values;
  bool inserted = false;  // a new record not yet posted (has no key)
};
