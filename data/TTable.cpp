/*
 * Serves the dataset's Do* operations from a driver table. DoOpen asks the session for a
 * connection, opens the named table or the SQL text on it and turns the driver's columns into
 * field definitions; fetches, cursor steps, counts and writes then go to that driver table, so
 * they need an open dataset. The settings are read at open time, which is why their setters refuse
 * a change while open; the view alone can be replaced on the live connection.
 */
#include "TTable.h"

#include "EDatabaseError.h"
#include "TSession.h"
#include "drivers/TDriverConnection.h"

TTable::TTable() = default;

TTable::~TTable() {
  // Close here, while DoClose still belongs to this class.
  try {
    // An exception that left a destructor would end the program, so a failing close is swallowed
    // here.
    Close();
  } catch (...) {
  }
}

void TTable::CheckInactive(const char* what) const {
  if (Active())
    throw EDatabaseError(
        QStringLiteral("Cannot change the %1 of an open table").arg(QLatin1String(what)));
}

void TTable::SetDatabaseName(const QString& name) {
  // Setting the value already held returns before the check, so it is accepted even while the
  // table is open. The other setters do the same.
  if (name == m_databaseName) return;
  CheckInactive("database name");
  m_databaseName = name;
}

void TTable::SetTableName(const QString& name) {
  if (name == m_tableName) return;
  CheckInactive("table name");
  m_tableName = name;
}

void TTable::SetSQL(const QString& sql) {
  if (sql == m_sql) return;
  CheckInactive("query");
  m_sql = sql;
}

void TTable::SetParams(const TQueryParams& params) {
  if (params == m_params) return;
  CheckInactive("query parameters");
  m_params = params;
}

void TTable::SetReading(TReading reading) {
  if (reading == m_reading) return;
  CheckInactive("reading");
  m_reading = reading;
}

void TTable::SetView(const TRecordView& view) {
  if (view == m_view) return;
  // Tested before Active(), so a closed dataset with SQL set refuses a new view too.
  if (!m_sql.isEmpty())
    throw EDatabaseError(
        QStringLiteral("Query: a query sorts and filters its records in its own text"));
  if (!Active()) {
    // While closed the view is just stored; DoOpen passes it to OpenTable, so a view the database
    // refuses shows up as an error at open.
    m_view = view;
    return;
  }
  Settle();
  const TRecord* current = CurrentStored();
  // Taken before the swap, because the old table is replaced inside apply and a place in one
  // reading means nothing in the next. A null identity, as for no current record or a key of two
  // columns, makes Locate find nothing.
  const TFieldValue identity = current ? m_table->Identity(*current) : TFieldValue();
  // The old reading goes before the new one reads: one connection holds one reading's
  // transaction. A view the database refuses when it opens leaves the old one in place;
  // one it refuses at its first read puts the old one back, on the same record.
  const TRecordView old = m_view;
  auto apply = [&](const TRecordView& next) {
    // If this throws, m_table and m_view are still the old ones and nothing has to be undone.
    std::unique_ptr<TDriverTable> table = m_connection->OpenTable(m_tableName, m_reading, next);
    Reread([&] {
      m_table = std::move(table);
      m_view = next;
      return m_table->Locate(identity);
    });
  };
  try {
    apply(view);
  } catch (...) {
    // m_view tells how far apply came: still equal to old, the new table never replaced the old
    // one; different, the failure came after the swap and the old view must be opened again.
    if (m_view != old) {
      try {
        apply(old);
      } catch (...) {
        // The first error is the one to report; the table reads on at the next move.
      }
    }
    throw;
  }
}

bool TTable::Find(const TFindRequest& request) {
  CheckActive();
  Settle();
  const TRecord* current = CurrentStored();
  // The search starts from the current record's key, or from an end when there is none. Without a
  // hit the function returns before GotoKey, so the position stays.
  const std::optional<TRecordKey> key = m_table->Find(request, current ? &current->key : nullptr);
  if (!key) return false;
  GotoKey(*key);
  return true;
}

QString TTable::ReadOnlyReason() const { return m_table ? m_table->ReadOnlyMessage() : QString(); }

QStringList TTable::SourceFiles() const {
  return m_connection ? m_connection->Files() : QStringList();
}

std::vector<TDataSet::FieldDef> TTable::DoOpen() {
  if (m_databaseName.isEmpty()) throw EDatabaseError(QStringLiteral("No database name given"));
  if (m_sql.isEmpty() && m_tableName.isEmpty())
    throw EDatabaseError(QStringLiteral("No table name given"));
  // Connection and table stay in locals until the columns are read. If a step throws, the members
  // are untouched and the locals go in reverse order, table before connection.
  auto connection = TSession::Instance().Connect(m_databaseName);
  auto table = m_sql.isEmpty() ? connection->OpenTable(m_tableName, m_reading, m_view)
                               : connection->OpenQuery(m_sql, m_params, m_reading);
  std::vector<FieldDef> defs;
  for (const TDriverColumn& column : table->Columns()) {
    FieldDef def;
    def.name = column.name;
    def.type = column.type;
    def.size = column.size;
    def.readOnly = column.readOnly;
    def.required = column.notNull;
    defs.push_back(def);
  }
  m_connection = std::move(connection);
  m_table = std::move(table);
  return defs;
}

void TTable::DoClose() {
  m_table.reset();  // its statements go before their connection
  m_connection.reset();
}

std::vector<TRecord> TTable::DoFetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) {
  return m_table->Fetch(seek, key, limit, skip);
}

void TTable::DoOpenCursor(const TRecordKey* key) { m_table->OpenCursor(key); }
bool TTable::DoStep(TRecord& record) { return m_table->Step(record); }
void TTable::DoCloseCursor() {
  if (m_table) m_table->CloseCursor();
}
qint64 TTable::DoCount(const TRecordKey* before) { return m_table->Count(before); }
bool TTable::DoExists(const TRecordKey& key) { return m_table->Exists(key); }

TRecordKey TTable::DoInsert(const TRecord& record, const std::vector<int>& changed) {
  std::vector<TFieldValue> values;
  // Values are packed to run parallel to the indexes: changed {0, 2} on a record (7, a, b) passes
  // (7, b). An index beyond the record's values throws from at().
  for (int c : changed) values.push_back(record.values.at(c));
  return m_table->Insert(changed, values);
}

TRecordKey TTable::DoUpdate(const TRecord& original, const TRecord& record,
                            const std::vector<int>& changed) {
  std::vector<TFieldValue> values;
  for (int c : changed) values.push_back(record.values.at(c));
  return m_table->Update(original, changed, values);
}

void TTable::DoDelete(const TRecord& record) { m_table->Delete(record); }
