#pragma once
#include "TDriverConnection.h"
#include "TRowCursor.h"
#include <functional>
#include <memory>

// What the database answers about the reading without passing its rows to the program;
// each may be missing.
struct TPositionalAnswers {
  // The number of rows reckoned (-1 when it cannot): Count without a bound answers with
  // it, every place stays exact.
  std::function<qint64()> estimate;
  // The place of the first row after place `from` (backwards: the last before it) that
  // holds the request's text, 0 when none does (see TDriverTable::Find).
  std::function<qint64(const TFindRequest&, qint64 from)> find;
  // The place of the row that the identity value names, 0 when none.
  std::function<qint64(const TFieldValue&)> locate;
  // Each row read brings one value more than there are columns, its identity (see
  // TDriverTable::Identity), which a record keeps as its version.
  bool identityLast = false;
};

// A relation without a true key (a view, a query, a table without a primary key, a
// foreign table), read through one TRowCursor. A record's key is its place in that
// reading, one integer from 1: it orders, finds and counts records exactly, whether or
// not equal rows repeat, and costs nothing to compare. Such a relation is never written:
// nothing names one of its rows to the database.
class TPositionalTable : public TDriverTable {
public:
  using Answers = TPositionalAnswers;
  // `name` is empty for a query; `readOnly` says why the relation cannot be written
  // (see ReadOnlyReason).
  TPositionalTable(QString name, std::vector<TDriverColumn> columns,
                   std::unique_ptr<TRowCursor> cursor, QString readOnly, Answers answers = {});
  ~TPositionalTable() override;

  QString Name() const override { return m_name; }
  const std::vector<TDriverColumn>& Columns() const override { return m_columns; }
  bool Keyed() const override { return false; }
  QString ReadOnlyReason() const override;

  std::vector<TRecord> Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) override;
  void OpenCursor(const TRecordKey* key) override;
  bool Step(TRecord& record) override;
  void CloseCursor() override;
  qint64 Count(const TRecordKey* before) override;
  bool Exists(const TRecordKey& key) override;
  std::optional<TRecordKey> Find(const TFindRequest& request, const TRecordKey* from) override;
  TFieldValue Identity(const TRecord& record) const override;
  std::optional<TRecordKey> Locate(const TFieldValue& identity) override;
  TRecordKey Insert(const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  TRecordKey Update(const TRecord& original, const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  void Delete(const TRecord& original) override;

private:
  qint64 Position(const TRecordKey& key) const;  // raises "Record not found" for a stranger
  // Reads up to `count` rows (all when negative) after place `from` in reading order.
  std::vector<TRecord> ReadFrom(qint64 from, qint64 count);
  // A row as the cursor read it becomes a record named by `place`.
  void Name(TRecord& record, qint64 place) const;

  QString m_name;
  std::vector<TDriverColumn> m_columns;
  std::unique_ptr<TRowCursor> m_cursor;
  QString m_readOnly;
  Answers m_answers;
  bool m_walking = false;
  qint64 m_walked = 0;     // the place of the walk's last row
  qint64 m_cursorAt = -1;  // the cursor's place, -1 when another read may have moved it
  // The last rows read backwards: the places after m_blockAt. Of one reading, so they
  // stay true while it lasts.
  static constexpr qint64 kBlock = 500;
  static constexpr qint64 kBlockBytes = 8 * 1024 * 1024;
  std::vector<TRecord> m_block;
  qint64 m_blockAt = 0;
};
