#pragma once
#include "TDriverConnection.h"
#include "TPgResult.h"
#include "TPgValueReader.h"

class TPgConnection;

// One table of a PostgreSQL database that has a primary key, read in its order. Every
// other relation (a table without one, a view, a foreign table) is read by place: see
// Open.
//
// Window reads page by key ("WHERE (k1,k2) > ($1,$2) ORDER BY k1,k2 LIMIT n" and the
// mirror image backwards), through statements prepared once per table. A key of any
// type but a whole number travels as its text, which the server reads back as the
// same value.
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
// EDatabaseErrors. A table's records carry their row version as read (xmin, or the
// row's text where the engine keeps no xmin), and a change or deletion applies only to
// the row at that version. On a server that takes no writes (a hot standby) every write
// is refused before it is sent.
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
  // Searched in key order from `from`, by an index seek on the key.
  std::optional<TRecordKey> Find(const TFindRequest& request, const TRecordKey* from) override;
  TRecordKey Insert(const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  TRecordKey Update(const TRecord& original, const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  void Delete(const TRecord& original) override;
  QString ReadOnlyReason() const override;

  // Opens a relation by name: keyed (a TPgTable) when it is a table with a primary key
  // and no view is asked for, else by place (TPositionalTable over a TPgRowCursor, whose
  // snapshot the searches share).
  static std::unique_ptr<TDriverTable> Open(TPgConnection* connection, const QString& name,
                                            TReading reading, const TRecordView& view);
  // The catalog's reckoning of the rows of relation `oid` when it is at least
  // kEstimateFrom, else -1.
  static qint64 Estimate(TPgConnection* connection, unsigned oid, const QString& what);
  // Opens one read-only query by place; see TDriverConnection::OpenQuery.
  static std::unique_ptr<TDriverTable> OpenQuery(TPgConnection* connection, const QString& sql,
                                                 const TQueryParams& params, TReading reading);

private:
  struct Selected {
    QByteArray expression;  // as it stands in the select list
    TPgValueReader::Kind kind;
    int column = -1;  // a key that is a column's own value: read from that column
    QByteArray cast;  // what the expression casts the column to ("::text"), if anything
  };
  const QByteArray& Prepared(int slot, const QByteArray& sql);
  void ReadRecord(const PGresult* result, int row, TRecord& record) const;
  void AddKey(TPgParams& params, const TRecordKey& key) const;
  QByteArray KeyParams(int first) const;
  QByteArray KeyOrder(bool descending) const;
  QByteArray KeyList() const;
  void CheckKey(const TRecordKey& key) const;
  void CheckWritable() const;
  static void DescribeColumns(TPgConnection* connection, const PGresult* info,
                              std::vector<TDriverColumn>& columns, std::vector<Selected>& values,
                              int& moneyDigits);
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
  QByteArray m_quotedRelation;  // the bare name, as the statements' FROM exposes it
  char m_relkind = 'r';
  bool m_hasXmin = false;
  QByteArray m_version;  // the expression read as each row's version
  std::vector<TDriverColumn> m_columns;
  std::vector<Selected> m_keys;        // the key, read first where not a column's value
  int m_keysSelected = 0;              // of m_keys, in the select list
  bool m_hasVersion = false;           // m_version read after the key
  std::vector<QByteArray> m_keyOrder;  // the key as compared and ordered
  std::vector<Selected> m_values;      // one per column
  bool m_hasPrimaryKey = false;
  bool m_canEstimate = false;  // a relation with storage the catalog counts
  QByteArray m_selectList;
  int m_moneyDigits = 0;  // of the server's money, when a column holds money
  std::vector<QByteArray> m_prepared;
  int m_generation = 0;      // the connection's, when m_prepared was made
  int m_walkGeneration = 0;  // the connection's, when the walk's cursor was declared
  // The walk: its cursor's name (empty when none), the chunk read and the next row.
  QByteArray m_cursor;
  TPgResult m_chunk;
  TPgResult m_next;  // the chunk after it, asked for ahead while m_ahead
  bool m_ahead = false;
  int m_chunkRow = 0;
  bool m_cursorDone = false;
};
