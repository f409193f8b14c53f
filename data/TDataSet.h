#pragma once
#include "TField.h"
#include "TFieldValue.h"
#include "TRecordView.h"
#include "TRecordWindow.h"
#include "TSeek.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QObject;
class TDataLink;
class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A bookmark names one record of an open dataset; an empty one is "absent" (the
// bookmark of an empty dataset).
using TBookmark = QByteArray;

// A navigable set of records. The dataset keeps a window of record buffers: the
// current record plus as many neighbours as the attached data links ask for
// (TDataLink::SetBufferCount; the window holds the largest count asked, at least 1).
// Memory is bounded by that window, never by the table. Fields read the active record
// buffer (see SetActiveRecord), which is the current record except while a data link
// reads another row of the window.
//
// Notifications reach every link of every data source that points at the dataset:
//   open/close                      ActiveChanged
//   move inside the window          DataSetScrolled(0)
//   window slid by n rows           DataSetScrolled(n)   (n < 0: toward the start)
//   First, Last, bookmark, post,
//   cancel, delete, refresh         DataSetChanged
//   a field set                     RecordChanged(field)
//   Edit/Insert/Post/Cancel         EditingChanged (and DataSetChanged)
// While the disable-controls count is above 0 nothing is sent; when it returns to 0
// the links get one notification: ActiveChanged when the dataset opened or closed in
// between, DataSetChanged otherwise.
//
// Moving off an edited record (First, Next, Prior, Last, MoveBy, GotoBookmark,
// Refresh) posts it when a field was changed, cancels it otherwise.
class TDataSet {
public:
  TDataSet();
  virtual ~TDataSet();  // closes; data sources that point here are left without a dataset
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  bool Active() const { return m_state != dsInactive; }
  void Open();   // raises EDatabaseError; stays closed on failure
  void Close();  // cancels a pending edit
  TDataSetState State() const { return m_state; }

  void First();
  void Next();   // at the last record: sets Eof and stays
  void Prior();  // at the first record: sets Bof and stays
  void Last();
  int MoveBy(int distance);  // returns the distance actually moved
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  bool IsEmpty() const;
  // 1-based position of the current record, 0 when empty (-1 while inserting). Kept
  // up to date by moves; after a jump into the middle of the table (bookmark, post,
  // delete, refresh) the first call counts the records before the window, which
  // costs time in proportion to the position (seconds at ten million rows).
  int RecNo() const;
  // Counted on first use (a full count: seconds at ten million rows), then kept, and
  // adjusted by this dataset's own inserts and deletes, until Refresh; never counted
  // at Open. -1 when the dataset cannot tell without passing its records (a forward
  // reading of a query).
  int RecordCount() const;
  // Whether RecordCount answers without counting now.
  bool RecordCountKnown() const { return m_recordCount >= 0; }
  void Refresh();  // re-reads the window around the current record

  TBookmark GetBookmark() const;
  // The bookmark of the record at window index `index` (absent outside the window and
  // for a record being inserted): a grid asks it for each painted row.
  TBookmark BookmarkAt(int index) const;
  // An absent bookmark does nothing; a bookmark of a record that no longer exists
  // raises "Record not found". A record read anew is placed near the middle of the
  // window, which is filled from either side as far as the table allows; the record
  // that was current when controls were disabled goes back to the window row it had
  // then, so attached controls show the same rows after a walk under DisableControls.
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }
  bool BookmarkValid(const TBookmark& bookmark) const;

  // While the count is above 0 attached links get no notifications; when it returns
  // to 0 they get one (see above).
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return m_disableCount > 0; }

  const std::vector<std::unique_ptr<TField>>& Fields() const { return m_fields; }
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  TField* FindField(const QString& name) const;    // case-insensitive; nullptr if none
  TField* FieldByName(const QString& name) const;  // raises "Field 'X' not found"

  // Why no record can be changed ("Table 'v' is read-only: it is a view"), empty when
  // they can; Edit, Insert, Append and Delete raise it.
  virtual QString ReadOnlyReason() const { return {}; }
  // The keys the records are sorted by, first first (none: the source's own order).
  // A grid asks it as it paints each title.
  virtual const std::vector<TSortKey>& SortKeys() const;
  bool CanModify() const { return ReadOnlyReason().isEmpty(); }
  void Edit();    // on an empty dataset: Insert
  void Insert();  // a new blank record before the current one
  void Append();  // a new blank record after the last one
  // Writes with bound parameters. A write that the database rejects raises, leaves
  // the table unchanged and the dataset in its edit state with the values entered.
  void Post();
  void Cancel();
  void Delete();  // then the next record is current (the new last one at the end)
  bool Modified() const { return m_modified; }

  // Record buffers (for data links and fields).
  int BufferCount() const { return m_bufferCount; }                     // window size asked for
  int WindowSize() const { return static_cast<int>(m_window.size()); }  // rows held
  int CurrentIndex() const { return m_current; }       // window index of the current record
  int ActiveRecord() const { return m_activeRecord; }  // window index fields read
  void SetActiveRecord(int index);                     // clamped to the window
  // The value of field `index` in the active record (a null value when there is none).
  // Inline: the export reads every value of every record through here.
  const TFieldValue& FieldValue(int index) const {
    if (m_activeRecord < 0 || m_activeRecord >= static_cast<int>(m_window.size())) return s_null;
    const auto& values = m_window[static_cast<std::size_t>(m_activeRecord)].values;
    if (index < 0 || index >= static_cast<int>(values.size())) return s_null;
    return values[static_cast<size_t>(index)];
  }

  // The current record's values in field order (none when there is no current record),
  // whichever record the fields read: what a walk hands on. Valid until the dataset
  // moves or changes.
  std::span<const TFieldValue> CurrentValues() const {
    if (m_current < 0 || m_current >= static_cast<int>(m_window.size())) return {};
    return m_window[static_cast<std::size_t>(m_current)].values;
  }

  // The local files the records are read from (a database file and its companions),
  // as absolute paths; empty when they come from a server or from memory. Whatever
  // writes files while reading the dataset must not open one of these.
  virtual QStringList SourceFiles() const { return {}; }

  // Next past the window streams a forward cursor, and a read of a relation without a
  // key may leave its statement standing where it read; either holds the database's
  // read lock. What reads hold is given back when control returns to the application's
  // event loop (so a walk inside one event keeps one cursor, and other programs can
  // write between events), or by this call; the next Next opens a new cursor from where
  // the window ends. Without an application object only this call gives it back early.
  void ReleaseCursor();

protected:
  // What a concrete dataset provides. The base keeps the window and the state.
  struct FieldDef {
    QString name;
    TFieldType type;
    int size;
    bool readOnly;
    bool required;
  };
  using Seek = TSeek;
  // Opens the source; returns the field definitions. Raises on failure.
  virtual std::vector<FieldDef> DoOpen() = 0;
  virtual void DoClose() = 0;
  // Fetch up to `limit` records (limit < 0: no limit) in key order from `key`: After /
  // AtOrAfter ascending, Before / AtOrBefore descending; a null `key` starts at the
  // first (ascending) or last (descending) record. The first `skip` records of the
  // walk are passed over unread. The returned records come in the order of the walk.
  virtual std::vector<TRecord> DoFetch(Seek seek, const TRecordKey* key, int limit,
                                       qint64 skip = 0) = 0;
  // Forward cursor: opens an ascending walk after `key` (from the start when null) and
  // steps it one record at a time; DoStep returns false at the end.
  virtual void DoOpenCursor(const TRecordKey* key) = 0;
  virtual bool DoStep(TRecord& record) = 0;
  virtual void DoCloseCursor() = 0;
  virtual qint64 DoCount(
      const TRecordKey* before) = 0;  // records with key < before (all when null)
  virtual bool DoExists(const TRecordKey& key) = 0;
  // Writes; each returns the key of the written record. `changed` are field indexes.
  virtual TRecordKey DoInsert(const TRecord& record, const std::vector<int>& changed) = 0;
  // `original` is the record as it was read before the edit.
  virtual TRecordKey DoUpdate(const TRecord& original, const TRecord& record,
                              const std::vector<int>& changed) = 0;
  virtual void DoDelete(const TRecord& record) = 0;

  // For a dataset that changes what it reads while open (its order, its conditions):
  // Settle posts or cancels an edit as a move would; CurrentStored is the current record
  // as read (none when the dataset is empty); Reread forgets the window and the counts
  // and reads the window anew, after `swap` has changed the source with no cursor open,
  // from the record at the key `swap` returns (from the first when none, or when no
  // record has that key). Links get one DataSetChanged.
  void Settle() { CheckBrowseMode(); }
  void CheckActive() const;  // raises on a closed dataset
  const TRecord* CurrentStored() const;
  void Reread(const std::function<std::optional<TRecordKey>()>& swap);
  // Moves to the record at `key`, which must exist (see GotoBookmark).
  void GotoKey(const TRecordKey& key) { GotoBookmark(EncodeKey(key)); }

private:
  friend class TDataLink;
  friend class TDataSource;
  friend class TField;

  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);
  void UpdateBufferCount();
  template <typename F>
  void Notify(F&& f);
  void NotifyChanged();
  void NotifyScrolled(int distance);
  void NotifyActive();
  void NotifyRecordChanged(TField* field);
  void NotifyEditing();
  void CheckBrowseMode();
  void CheckCanModify() const;
  void SetState(TDataSetState state);
  void ResetWindow();
  bool LoadWindowAround(const TRecordKey* key, int preferredIndex, bool mustExist);
  void LoadLastWindow();  // the window holds the last records, none current yet
  bool FetchOneAfterWindow(TRecord& record);
  // DoFetch, and what it holds given back once the event is over (HoldUntilIdle).
  std::vector<TRecord> Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip = 0);
  void HoldUntilIdle();
  void CloseCursor();
  int SlideBack(int count);
  std::optional<int> Jump(int distance);
  void AfterMove();
  void SetFieldValue(int index, TFieldValue value, TField* field);
  TRecord& CurrentRecord();
  static TBookmark EncodeKey(const TRecordKey& key);
  static bool DecodeKey(const TBookmark& bookmark, TRecordKey& key);

  TDataSetState m_state = dsInactive;
  std::vector<std::unique_ptr<TField>> m_fields;
  std::vector<TDataSource*> m_dataSources;
  // Next past the window reads into the window's spare slot, which holds the buffers of
  // a record that left it, so a long forward walk allocates and moves no record per row.
  TRecordWindow m_window;
  int m_current = 0;
  int m_activeRecord = 0;
  int m_bufferCount = 1;
  bool m_eof = true;
  bool m_bof = true;
  int m_disableCount = 0;
  bool m_activeAtDisable = false;
  // The current record and its window index when controls were disabled (none while
  // enabled, or when there was no stored current record): what the links still show.
  struct ShownRecord {
    TRecordKey key;
    int index;
  };
  std::optional<ShownRecord> m_shownAtDisable;
  bool m_cursorOpen = false;  // the forward cursor stands just after m_window.back()
  std::unique_ptr<QObject> m_cursorReleaser;  // receives the queued ReleaseCursor
  bool m_releaseQueued = false;
  qint64 m_windowFirstRecNo = -1;     // RecNo of m_window.front(), -1 when unknown
  mutable qint64 m_recordCount = -1;  // cached count, -1 when unknown
  bool m_modified = false;
  std::vector<bool> m_changed;   // per field, set during Edit/Insert
  TRecord m_original;            // the current record before Edit
  TRecordKey m_insertNeighbour;  // where Cancel of an insert returns
  bool m_insertHadNeighbour = false;
  static const TFieldValue s_null;
};

const TFieldValue& TField::Value() const { return m_dataSet->FieldValue(m_index); }
