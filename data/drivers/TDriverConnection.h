#pragma once
#include "../TDatabaseParams.h"
#include "../TFieldType.h"
#include "../TFieldValue.h"
#include "../TLoginPrompt.h"
#include "../TQueryParams.h"
#include "../TReading.h"
#include "../TRecordView.h"
#include "../TServerWait.h"
#include "../TSeek.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TDriverTable;

// A column as the database declares it, and the field it becomes. Each driver maps its
// declared types through TFieldTypes::FromDeclaredType, so one name means one kind
// whatever the database.
struct TDriverColumn {
  QString name;
  QString declaredType;  // as declared, empty when none
  TFieldType type = ftUnknown;
  int size = 0;  // see TFieldTypes::FromDeclaredType
  bool notNull = false;
  bool readOnly = false;  // computed by the database, or not writable from its text
};

// One open database. A driver (SQLite, PostgreSQL) implements this and TDriverTable;
// the rest of the data layer knows nothing else of it. Every failure raises
// EDatabaseError with a message that names the database, table or file.
class TDriverConnection {
public:
  virtual ~TDriverConnection() = default;

  // Opens the database that `params` names, by its driver. `prompt`, when set, is asked
  // for a user name and password if a server wants a password it was not given; `wait`,
  // while a server keeps the program waiting (see TServerWait).
  static std::unique_ptr<TDriverConnection> Connect(const TDatabaseParams& params,
                                                    const TLoginPrompt& prompt = {},
                                                    const TServerWaitPtr& wait = {});

  virtual QString DatabaseName() const = 0;  // for messages
  // The local files the database lives in, with the companions the engine writes
  // beside it (whether or not they exist now), as absolute paths: nothing may open
  // one of them for writing while the database is read. Empty for a server.
  virtual QStringList Files() const { return {}; }
  // User tables and views, and the system tables too when asked, in the order they are
  // listed: by name, letter case ignored (PostgreSQL: schema by schema, those of the
  // search path in its order first).
  virtual QStringList TableNames(bool systemTables) = 0;
  // Opens one table or view; raises "Table 'x' does not exist in database 'Y'" (see
  // RaiseNoSuchTable). `reading`
  // says how a relation without a key will be read; a keyed one pages by its key either way.
  // With a `view` (see TRecordView) the records are those the database selects and sorts,
  // by place and read-only; the last sort key is the relation's own key where it has one,
  // so that records equal on every sort key still come in one order.
  virtual std::unique_ptr<TDriverTable> OpenTable(const QString& tableName, TReading reading,
                                                  const TRecordView& view = {}) = 0;
  // Opens the rows of one read-only query. Its parameters are bound by name (":name" in
  // the text; "$1", "$2", ... on PostgreSQL, named "1", "2", ...), never written into
  // it. Raises for a text that is not one query, for a query that would write, and with
  // the database's own message (and where in the text it points) for any other fault.
  virtual std::unique_ptr<TDriverTable> OpenQuery(const QString& sql, const TQueryParams& params,
                                                  TReading reading) = 0;
  // What OpenQuery raises for a statement that would write or returns no rows.
  [[noreturn]] static void RaiseNotAQuery();
  // What OpenTable raises for a name the database does not hold: "Table 'x' does not
  // exist in database 'Y'", followed by the user tables nearest to the name
  // ("; did you mean 'orders'?") when there are any.
  [[noreturn]] void RaiseNoSuchTable(const QString& tableName);
};

// One table of an open database, read in key order (see TDataSet's Do* operations,
// which these serve one to one).
class TDriverTable {
public:
  using Seek = TSeek;
  virtual ~TDriverTable() = default;

  virtual QString Name() const = 0;  // as the database spells it
  virtual const std::vector<TDriverColumn>& Columns() const = 0;
  // Whether records are named by a true key (unique and ordered: windows page by it and
  // edits find their record by it), or by their place in one reading (TPositionalTable).
  virtual bool Keyed() const { return true; }
  // Why no record can be inserted, changed or deleted ("it is a view"), empty when
  // they can; the writes below then raise ReadOnlyMessage.
  virtual QString ReadOnlyReason() const { return {}; }
  // "Table 'v' is read-only: it is a view" ("Query is read-only: ..." for a query, whose
  // Name is empty), empty when the relation can be written.
  QString ReadOnlyMessage() const;

  virtual std::vector<TRecord> Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) = 0;
  virtual void OpenCursor(const TRecordKey* key) = 0;
  virtual bool Step(TRecord& record) = 0;
  virtual void CloseCursor() = 0;
  virtual qint64 Count(const TRecordKey* before) = 0;
  virtual bool Exists(const TRecordKey& key) = 0;
  // The first record after `from` (backwards: the last before it; from either end when
  // null) that holds the request's text, searched by the database; none when no record
  // does. A relation that cannot tell its records' order to the database raises.
  virtual std::optional<TRecordKey> Find(const TFindRequest& request, const TRecordKey* from);
  // A value that names `record`'s row in every view of the relation, null when there is
  // none; and the record of this reading that it names. A keyed table's is its key when
  // that is one column.
  virtual TFieldValue Identity(const TRecord& record) const;
  virtual std::optional<TRecordKey> Locate(const TFieldValue& identity);
  // `columns` are column indexes, `values` their new values. `original` is the record
  // as it was read (key, version and values): a change or deletion applies only to the
  // row as it was then, and one that another user changed since is refused with
  // "Record in table 'x' was changed by another user since it was read".
  virtual TRecordKey Insert(const std::vector<int>& columns,
                            const std::vector<TFieldValue>& values) = 0;
  virtual TRecordKey Update(const TRecord& original, const std::vector<int>& columns,
                            const std::vector<TFieldValue>& values) = 0;
  virtual void Delete(const TRecord& original) = 0;

protected:
  // What an Insert or Update raises when the database gave no record back although
  // it reported no error: a trigger or a conflict clause dropped the write (Update
  // asks whether the record still exists), or another program deleted the record.
  [[noreturn]] void RaiseInsertDropped() const;
  [[noreturn]] void RaiseUpdateDropped(const TRecordKey& key);
  [[noreturn]] void RaiseChangedSince() const;
  [[noreturn]] void RaiseReadOnly() const;
};
