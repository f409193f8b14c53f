#pragma once
#include "TDataSet.h"
#include "TQueryParams.h"
#include "TReading.h"
#include "TRecordView.h"
#include <QString>
#include <memory>

class TDriverConnection;
class TDriverTable;

// A dataset over one table, view or query of one database. DatabaseName is an alias of
// the session (or a SQLite file path), TableName the table's name exactly as the
// database knows it (letter case aside); the name is only ever used as a quoted
// identifier. With SQL set, the dataset reads that query instead (its Params bound by
// name, never written into the text), and TableName is not used.
// A table with a true key comes in key order (rowid, or the primary key) and can be
// written; any other relation and every query come in the order the database gives,
// each record named by its place in one reading, and are read-only (ReadOnlyReason).
// A reader that only passes from first to last sets Reading to Forward (see TReading).
//
// Open raises EDatabaseError naming the thing that failed: "Table 'x' does not exist
// in database 'DEMO'", "No table name given", the session's errors for the database.
class TTable : public TDataSet {
public:
  TTable();
  ~TTable() override;

  const QString& DatabaseName() const { return m_databaseName; }
  void SetDatabaseName(const QString& name);  // raises when the table is open
  const QString& TableName() const { return m_tableName; }
  void SetTableName(const QString& name);  // raises when the table is open
  const QString& SQL() const { return m_sql; }
  void SetSQL(const QString& sql);  // raises when the table is open
  const TQueryParams& Params() const { return m_params; }
  void SetParams(const TQueryParams& params);  // raises when the table is open
  TReading Reading() const { return m_reading; }
  void SetReading(TReading reading);  // raises when the table is open

  // Which records are read, in which order (see TRecordView); the database filters and
  // sorts them. Set while open, the records are read anew and the record that was current
  // stays current where the table names its rows by a one-column key, else the first is.
  // A table that is sorted or filtered is read-only; a query sorts and filters in its own
  // text and raises "Query: a query sorts and filters its records in its own text". A
  // view the database refuses (a field it lacks, a value it cannot read as the field's
  // type) raises, and the table stays as it was.
  const TRecordView& View() const { return m_view; }
  void SetView(const TRecordView& view);
  // Moves to the next record after the current one (the one before it, backwards; from
  // the first or last when there is none) that holds the request's text, as the database
  // finds it; false, and no move, when no record does.
  bool Find(const TFindRequest& request);

  QString ReadOnlyReason() const override;
  const std::vector<TSortKey>& SortKeys() const override { return m_view.sort; }

  // The open database's files (see TDataSet); empty while closed.
  QStringList SourceFiles() const override;

protected:
  std::vector<FieldDef> DoOpen() override;
  void DoClose() override;
  std::vector<TRecord> DoFetch(Seek seek, const TRecordKey* key, int limit,
                               qint64 skip = 0) override;
  void DoOpenCursor(const TRecordKey* key) override;
  bool DoStep(TRecord& record) override;
  void DoCloseCursor() override;
  qint64 DoCount(const TRecordKey* before) override;
  bool DoExists(const TRecordKey& key) override;
  TRecordKey DoInsert(const TRecord& record, const std::vector<int>& changed) override;
  TRecordKey DoUpdate(const TRecord& original, const TRecord& record,
                      const std::vector<int>& changed) override;
  void DoDelete(const TRecord& record) override;

private:
  void CheckInactive(const char* what) const;
  QString m_databaseName;
  QString m_tableName;
  QString m_sql;
  TQueryParams m_params;
  TReading m_reading = TReading::Scrollable;
  TRecordView m_view;
  std::unique_ptr<TDriverConnection> m_connection;
  std::unique_ptr<TDriverTable> m_table;
};
