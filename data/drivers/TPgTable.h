#pragma once
#include "TDriverConnection.h"
#include "TPgResult.h"
#include "TPgValueReader.h"

class TPgConnection;

// One relation of a PostgreSQL database, read in the order of its primary key.
//
// Window reads page by key ("WHERE (k1,k2) > ($1,$2) ORDER BY k1,k2 LIMIT n" and the
// mirror image backwards), through statements prepared once per table. A table without
// a primary key pages by ctid, and a view or foreign table without one by the text of
// all its columns; such a relation can be read and added to, but Update and Delete
// refuse ("has no primary key"): nothing names one record for them.
//
// The forward walk (OpenCursor/Step) streams through a server-side cursor inside a
// transaction, fetched in chunks of kWalkChunk rows; each chunk is asked for as the one
// before it arrives, so the server reads while the walk's reader works. Memory holds two
// chunks, whatever the table's size. The transaction ends with the cursor.
//
// Count without a bound is exact below kEstimateFrom rows; above, it is the catalog's
// estimate (reltuples scaled to the table's current size, as the planner does), so
// opening a grid on millions of rows never waits for a full count. Counting the
// records before a key is always exact.
//
// Each write is one statement with bound parameters: it applies whole or not at all.
// A constraint violation, a serialization failure, a lock that cannot be had, and a
// record that another user deleted, re-keyed or changed since it was read are
// EDatabaseErrors. A table's records carry their row version (xmin) as read, and a
// change or deletion applies only to the row at that version.
// Identifiers reach SQL only through TPgConnection::QuoteIdentifier.
class TPgTable : public TDriverTable {
public:
  static constexpr int kWalkChunk = 1000;
  static constexpr qint64 kEstimateFrom = 100000;

  TPgTable(TPgConnection* connection, const QString& tableName);
  ~TPgTable() override;

  QString Name() const override { return m_name; }
  const std::vector<TDriverColumn>& Columns() const override { return m_columns; }

  std::vector<TRecord> Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) override;
  void OpenCursor(const TRecordKey* key) override;
  bool Step(TRecord& record) override;
  void CloseCursor() override;
  qint64 Count(const TRecordKey* before) override;
  bool Exists(const TRecordKey& key) override;
  TRecordKey Insert(const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  TRecordKey Update(const TRecordKey& key, const TFieldValue& version,
                    const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  void Delete(const TRecordKey& key, const TFieldValue& version) override;

private:
  struct Selected {
    QByteArray expression;  // as it stands in the select list
    TPgValueReader::Kind kind;
    int column = -1;  // a key that is a column's own value: read from that column
  };
  const QByteArray& Prepared(int slot, const QByteArray& sql);
  void ReadRecord(const PGresult* result, int row, TRecord& record) const;
  void AddKey(TPgParams& params, const TRecordKey& key) const;
  QByteArray KeyParams(int first) const;
  QByteArray KeyOrder(bool descending) const;
  QByteArray KeyList() const;
  void CheckKey(const TRecordKey& key) const;
  void CheckWritableKey() const;
  TRecordKey ReturnedKey(const PGresult* result) const;
  // " AND xmin = $n" when the table has row versions and `version` is one, with the
  // version bound; nothing otherwise.
  QByteArray VersionCondition(TPgParams& params, const TFieldValue& version, int n) const;
  // The error for a write that found nothing at `key` and `version`: changed by another
  // user since, deleted, or dropped by a trigger.
  [[noreturn]] void NotFound(const TRecordKey& key, const TFieldValue& version);
  QString What() const;

  TPgConnection* m_connection;
  QString m_name;
  unsigned m_oid = 0;
  QByteArray m_quotedName;
  std::vector<TDriverColumn> m_columns;
  std::vector<Selected> m_keys;        // the key, read first where not a column's value
  int m_keysSelected = 0;              // of m_keys, in the select list
  bool m_hasVersion = false;           // xmin read after the key, as its number
  std::vector<QByteArray> m_keyOrder;  // the key as compared and ordered
  std::vector<Selected> m_values;      // one per column
  bool m_hasPrimaryKey = false;
  bool m_canEstimate = false;  // a relation with storage the catalog counts
  QByteArray m_selectList;
  int m_moneyDigits = 0;  // of the server's money, when a column holds money
  std::vector<QByteArray> m_prepared;
  // The walk: its cursor's name (empty when none), the chunk read and the next row.
  QByteArray m_cursor;
  TPgResult m_chunk;
  TPgResult m_next;  // the chunk after it, asked for ahead while m_ahead
  bool m_ahead = false;
  int m_chunkRow = 0;
  bool m_cursorDone = false;
};
