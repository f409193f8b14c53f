#include "TDataSet.h"

#include "EDatabaseError.h"
#include "TDataLink.h"
#include "TDataSource.h"
#include "TSession.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QObject>
#include <QIODevice>
#include <algorithm>
#include <limits>

const TFieldValue TDataSet::s_null;

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
  // A concrete dataset closes itself in its own destructor, while its Do* still exist.
  for (TDataSource* source : std::vector<TDataSource*>(m_dataSources)) source->m_dataSet = nullptr;
}

// --- notifications ---------------------------------------------------------------

template <typename F>
void TDataSet::Notify(F&& f) {
  if (m_disableCount > 0) return;
  // A handler may detach links or sources; walk copies.
  for (TDataSource* source : std::vector<TDataSource*>(m_dataSources)) {
    for (TDataLink* link : std::vector<TDataLink*>(source->m_links)) f(link);
  }
}

void TDataSet::NotifyChanged() {
  Notify([](TDataLink* link) {
    link->AdjustFirstRecord();
    link->DataSetChanged();
  });
}

void TDataSet::NotifyScrolled(int distance) {
  Notify([distance](TDataLink* link) {
    // The window's indexes moved by `distance`; the link keeps its records where it can.
    const int before = link->m_firstRecord;
    link->m_firstRecord -= distance;
    link->AdjustFirstRecord();
    link->DataSetScrolled(link->m_firstRecord - before + distance);
  });
}

void TDataSet::NotifyActive() {
  Notify([](TDataLink* link) {
    link->m_firstRecord = 0;
    link->AdjustFirstRecord();
    link->ActiveChanged();
  });
}

void TDataSet::NotifyRecordChanged(TField* field) {
  Notify([field](TDataLink* link) { link->RecordChanged(field); });
}

void TDataSet::NotifyEditing() {
  Notify([](TDataLink* link) { link->EditingChanged(); });
}

void TDataSet::DisableControls() {
  if (m_disableCount++ > 0) return;
  m_activeAtDisable = Active();
  m_shownAtDisable.reset();
  if (Active() && !m_window.empty() && !CurrentRecord().inserted)
    m_shownAtDisable = ShownRecord{CurrentRecord().key, m_current};
}

void TDataSet::EnableControls() {
  if (m_disableCount == 0) return;
  if (--m_disableCount > 0) return;
  m_shownAtDisable.reset();
  if (Active() != m_activeAtDisable) NotifyActive();
  else if (Active()) NotifyChanged();
}

void TDataSet::AddDataSource(TDataSource* source) {
  if (std::find(m_dataSources.begin(), m_dataSources.end(), source) == m_dataSources.end())
    m_dataSources.push_back(source);
  UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* source) {
  m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source),
                      m_dataSources.end());
  UpdateBufferCount();
}

// --- open and close --------------------------------------------------------------

void TDataSet::Open() {
  if (Active()) return;
  std::vector<FieldDef> defs = DoOpen();  // raises: nothing changed yet
  try {
    m_fields.clear();
    int index = 0;
    for (const FieldDef& def : defs) {
      auto field = std::make_unique<TField>(this, index++, def.name, def.type, def.size);
      field->SetReadOnly(def.readOnly);
      m_fields.push_back(std::move(field));
    }
    m_recordCount = -1;
    m_modified = false;
    m_state = dsBrowse;
    UpdateBufferCount();
    ResetWindow();
    const auto records = Fetch(Seek::AtOrAfter, nullptr, m_bufferCount);
    for (const auto& r : records) m_window.push_back(r);
    m_windowFirstRecNo = 1;
    m_bof = true;
    m_eof = m_window.empty();
    AfterMove();
  } catch (...) {
    m_state = dsInactive;
    ResetWindow();
    m_fields.clear();
    DoClose();
    throw;
  }
  NotifyActive();
}

void TDataSet::Close() {
  if (!Active()) return;
  m_state = dsInactive;
  m_modified = false;
  ResetWindow();
  m_window = TRecordWindow();  // the buffers too
  DoCloseCursor();
  DoClose();
  // Links learn of it while the fields still exist: they drop their references.
  NotifyActive();
  m_fields.clear();
}

void TDataSet::ResetWindow() {
  m_window.clear();
  m_current = 0;
  m_activeRecord = 0;
  m_eof = m_bof = true;
  m_windowFirstRecNo = -1;
  CloseCursor();
}

void TDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::SetState(TDataSetState state) {
  if (m_state == state) return;
  m_state = state;
  NotifyEditing();
}

// --- the window ------------------------------------------------------------------

void TDataSet::UpdateBufferCount() {
  int count = 1;
  for (TDataSource* source : m_dataSources)
    for (TDataLink* link : source->m_links) count = std::max(count, link->m_bufferCount);
  if (count == m_bufferCount) return;
  m_bufferCount = count;
  if (!Active() || m_window.empty()) return;

  // Shrink: keep the current record, dropping rows after it first.
  while (static_cast<int>(m_window.size()) > m_bufferCount) {
    if (m_current < static_cast<int>(m_window.size()) - 1) {
      m_window.pop_back();
      CloseCursor();
    } else {
      m_window.pop_front();
      --m_current;
      if (m_windowFirstRecNo > 0) ++m_windowFirstRecNo;
    }
  }
  // Grow: more rows after the window, then before it when the table ends.
  if (static_cast<int>(m_window.size()) < m_bufferCount && !m_window.back().inserted) {
    const int need = m_bufferCount - static_cast<int>(m_window.size());
    CloseCursor();
    for (auto& r : Fetch(Seek::After, &m_window.back().key, need)) m_window.push_back(std::move(r));
  }
  if (static_cast<int>(m_window.size()) < m_bufferCount && !m_window.front().inserted) {
    const int need = m_bufferCount - static_cast<int>(m_window.size());
    const auto before = Fetch(Seek::Before, &m_window.front().key, need);
    for (const auto& r : before) {
      m_window.push_front(r);
      ++m_current;
      if (m_windowFirstRecNo > 0) --m_windowFirstRecNo;
    }
  }
  AfterMove();
}

void TDataSet::AfterMove() { m_activeRecord = m_current; }

bool TDataSet::LoadWindowAround(const TRecordKey* key, int preferredIndex, bool mustExist) {
  if (!key) {
    auto records = Fetch(Seek::AtOrAfter, nullptr, m_bufferCount);
    ResetWindow();
    for (auto& r : records) m_window.push_back(std::move(r));
    m_windowFirstRecNo = 1;
    m_eof = m_window.empty();
    m_bof = true;
    AfterMove();
    return !m_window.empty();
  }
  // Read everything before touching the window: a failure leaves the position as it was.
  preferredIndex = std::clamp(preferredIndex, 0, m_bufferCount - 1);
  const int wantAfter = m_bufferCount - preferredIndex;
  auto after = Fetch(Seek::AtOrAfter, key, wantAfter);
  if (mustExist && (after.empty() || !(after.front().key == *key)))
    throw EDatabaseError(QStringLiteral("Record not found"));
  const int before = m_bufferCount - static_cast<int>(after.size());
  auto prior = before > 0 ? Fetch(Seek::Before, key, before) : std::vector<TRecord>();
  // Near the start of the table fewer records precede the key than asked for: the rest of
  // the window comes from after it, so the window is full whenever the table is.
  const int missing = before - static_cast<int>(prior.size());
  if (missing > 0 && static_cast<int>(after.size()) == wantAfter && !after.empty()) {
    for (auto& r : Fetch(Seek::After, &after.back().key, missing)) after.push_back(std::move(r));
  }
  ResetWindow();
  // Where the window touches either end of the table its position is known without
  // counting (RecNo otherwise counts the records before it).
  if (before > 0 && static_cast<int>(prior.size()) < before) m_windowFirstRecNo = 1;
  else if (static_cast<int>(after.size()) < wantAfter && m_recordCount >= 0)
    m_windowFirstRecNo = m_recordCount - static_cast<qint64>(prior.size() + after.size()) + 1;
  for (auto& r : prior) m_window.push_front(std::move(r));
  m_current = static_cast<int>(m_window.size());
  for (auto& r : after) m_window.push_back(std::move(r));
  // The record is gone and nothing follows it: the last one before it is current.
  if (m_current >= static_cast<int>(m_window.size()))
    m_current = static_cast<int>(m_window.size()) - 1;
  if (m_current < 0) m_current = 0;
  m_eof = m_bof = m_window.empty();
  AfterMove();
  return !after.empty();
}

std::vector<TRecord> TDataSet::Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) {
  auto records = DoFetch(seek, key, limit, skip);
  HoldUntilIdle();
  return records;
}

void TDataSet::HoldUntilIdle() {
  // A read may leave the database held (a forward cursor, a statement standing on its
  // place so that the next read goes on from there), which keeps other programs from
  // writing: it is given back when control returns to the application's event loop, so
  // a walk inside one event keeps what it holds, and other programs can write between
  // events. Without an application object only ReleaseCursor gives it back.
  if (m_releaseQueued || !QCoreApplication::instance()) return;
  if (!m_cursorReleaser) m_cursorReleaser = std::make_unique<QObject>();
  m_releaseQueued = true;
  QMetaObject::invokeMethod(
      m_cursorReleaser.get(),
      [this] {
        m_releaseQueued = false;
        // A program answers its events while a server keeps it waiting (so that the wait
        // can be cancelled): the reading that waits is not to be disturbed, it is
        // released after.
        const TServerWaitPtr& wait = TSession::Instance().ServerWait();
        if (wait && wait->Answering()) return HoldUntilIdle();
        ReleaseCursor();
      },
      Qt::QueuedConnection);
}

bool TDataSet::FetchOneAfterWindow(TRecord& record) {
  if (m_window.empty() || m_window.back().inserted) return false;
  if (!m_cursorOpen) {
    // One forward cursor serves every Next that follows, however many.
    DoOpenCursor(&m_window.back().key);
    m_cursorOpen = true;
    // An interactive Next must not leave the cursor open for as long as the user looks.
    HoldUntilIdle();
  }
  if (DoStep(record)) return true;
  CloseCursor();
  return false;
}

void TDataSet::CloseCursor() {
  if (!m_cursorOpen) return;
  m_cursorOpen = false;
  DoCloseCursor();
}

void TDataSet::ReleaseCursor() {
  m_cursorOpen = false;
  if (Active()) DoCloseCursor();
}

int TDataSet::SlideBack(int count) {
  if (m_window.empty() || m_window.front().inserted) return 0;
  const auto before = Fetch(Seek::Before, &m_window.front().key, count);
  for (const auto& r : before) {
    m_window.push_front(r);
    ++m_current;
    if (m_windowFirstRecNo > 0) --m_windowFirstRecNo;
  }
  while (static_cast<int>(m_window.size()) > m_bufferCount) {
    m_window.pop_back();
    CloseCursor();
  }
  return static_cast<int>(before.size());
}

// --- navigation ------------------------------------------------------------------

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  LoadWindowAround(nullptr, 0, false);
  NotifyChanged();
}

void TDataSet::LoadLastWindow() {
  auto records = Fetch(Seek::AtOrBefore, nullptr, m_bufferCount);
  ResetWindow();
  for (auto& r : records) m_window.push_front(std::move(r));
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  LoadLastWindow();
  m_current = std::max(0, static_cast<int>(m_window.size()) - 1);
  // A known count places the window without counting again.
  if (m_recordCount >= 0)
    m_windowFirstRecNo = m_recordCount - static_cast<qint64>(m_window.size()) + 1;
  m_eof = true;
  m_bof = m_window.empty();
  AfterMove();
  NotifyChanged();
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0 || m_window.empty()) {
    if (distance > 0) m_eof = true;
    if (distance < 0) m_bof = true;
    return 0;
  }
  // -2^31 has no positive counterpart, and no table is that long anyway: one record
  // less keeps every distance below negatable.
  distance = std::max(distance, -std::numeric_limits<int>::max());
  // Only a move of more than a window can land beyond the window's reach.
  if (distance > m_bufferCount || -distance > m_bufferCount)
    if (const auto jumped = Jump(distance)) return *jumped;
  m_eof = m_bof = false;
  int moved = 0;
  int slid = 0;  // how far the window moved, in records (negative: toward the start)
  if (distance > 0) {
    while (moved < distance) {
      const int last = static_cast<int>(m_window.size()) - 1;
      if (m_current < last) {
        const int step = std::min(distance - moved, last - m_current);
        m_current += step;
        moved += step;
        continue;
      }
      if (!FetchOneAfterWindow(m_window.Spare())) {
        m_eof = true;
        break;
      }
      if (static_cast<int>(m_window.size()) >= m_bufferCount) {
        // The window is full: the new record takes the place of the oldest.
        m_window.Rotate();
        if (m_windowFirstRecNo > 0) ++m_windowFirstRecNo;
        ++slid;
      } else {
        m_window.Append();
      }
      m_current = static_cast<int>(m_window.size()) - 1;
      ++moved;
    }
  } else {
    while (moved > distance) {
      if (m_current > 0) {
        const int step = std::min(moved - distance, m_current);
        m_current -= step;
        moved -= step;
        continue;
      }
      const int want = std::min(moved - distance, m_bufferCount);
      const int got = SlideBack(want);
      if (got == 0) {
        m_bof = true;
        break;
      }
      slid -= got;
    }
  }
  AfterMove();
  if (std::abs(slid) >= m_bufferCount) NotifyChanged();
  else if (moved != 0 || slid != 0) NotifyScrolled(slid);
  return moved;
}

// A move that lands more than a window beyond the window reads only the window at the
// target: the records in between are skipped by the database, not copied one by one
// (a thumb dragged to the middle of ten million rows). Nothing when the table ends
// before the skipped stretch does; the caller then steps.
std::optional<int> TDataSet::Jump(int distance) {
  const int size = static_cast<int>(m_window.size());
  const int oldCurrent = m_current;
  const qint64 oldFirst = m_windowFirstRecNo;
  const int limit = m_bufferCount;
  if (distance > 0) {
    const qint64 beyond = qint64(distance) - (size - 1 - m_current);  // past the window's end
    if (beyond <= limit || m_window.back().inserted) return std::nullopt;
    const qint64 skip = beyond - limit;
    auto records = Fetch(Seek::After, &m_window.back().key, limit, skip);
    if (records.empty()) return std::nullopt;
    const int got = static_cast<int>(records.size());
    ResetWindow();
    for (auto& r : records) m_window.push_back(std::move(r));
    m_current = got - 1;
    m_windowFirstRecNo = oldFirst > 0 ? oldFirst + size + skip : -1;
    m_bof = false;
    m_eof = got < limit;  // the target lies beyond the last record
    AfterMove();
    NotifyChanged();
    return got < limit ? static_cast<int>(size - 1 - oldCurrent + skip + got) : distance;
  }
  const qint64 beyond = -qint64(distance) - m_current;  // before the window's start
  if (beyond <= limit || m_window.front().inserted) return std::nullopt;
  const qint64 skip = beyond - limit;
  auto records = Fetch(Seek::Before, &m_window.front().key, limit, skip);
  if (records.empty()) return std::nullopt;
  const int got = static_cast<int>(records.size());
  ResetWindow();
  for (auto& r : records) m_window.push_front(std::move(r));
  m_current = 0;
  m_windowFirstRecNo = got < limit ? 1 : oldFirst > 0 ? oldFirst - skip - got : -1;
  m_eof = false;
  m_bof = got < limit;  // the target lies before the first record
  AfterMove();
  NotifyChanged();
  return got < limit ? -static_cast<int>(oldCurrent + skip + got) : distance;
}

bool TDataSet::IsEmpty() const { return m_window.empty(); }

int TDataSet::RecNo() const {
  if (!Active() || m_window.empty()) return 0;
  if (m_state == dsInsert) return -1;
  if (m_windowFirstRecNo < 0) {
    auto* self = const_cast<TDataSet*>(this);
    self->m_windowFirstRecNo = self->DoCount(&m_window.front().key) + 1;
  }
  return static_cast<int>(m_windowFirstRecNo + m_current);
}

int TDataSet::RecordCount() const {
  if (!Active()) return 0;
  if (m_recordCount < 0) m_recordCount = const_cast<TDataSet*>(this)->DoCount(nullptr);
  return static_cast<int>(m_recordCount);
}

void TDataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  m_recordCount = -1;
  if (m_window.empty()) {
    LoadWindowAround(nullptr, 0, false);
  } else {
    const TRecordKey key = m_window[m_current].key;
    LoadWindowAround(&key, m_current, false);
  }
  NotifyChanged();
}

const std::vector<TSortKey>& TDataSet::SortKeys() const {
  static const std::vector<TSortKey> none;
  return none;
}

const TRecord* TDataSet::CurrentStored() const {
  if (!Active() || m_current < 0 || m_current >= static_cast<int>(m_window.size())) return nullptr;
  const TRecord& record = m_window[static_cast<std::size_t>(m_current)];
  return record.inserted ? nullptr : &record;
}

void TDataSet::Reread(const std::function<std::optional<TRecordKey>()>& swap) {
  CheckActive();
  CheckBrowseMode();
  ResetWindow();  // closes the cursor on the old source
  const std::optional<TRecordKey> key = swap();
  m_recordCount = -1;
  if (!key || !LoadWindowAround(&*key, (m_bufferCount - 1) / 2, false))
    LoadWindowAround(nullptr, 0, false);
  NotifyChanged();
}

// --- bookmarks -------------------------------------------------------------------

TBookmark TDataSet::EncodeKey(const TRecordKey& key) {
  TBookmark bookmark;
  QDataStream out(&bookmark, QIODevice::WriteOnly);
  out << quint8(key.size());
  for (const TFieldValue& v : key) {
    out << quint8(v.kind);
    switch (v.kind) {
      case TFieldValue::Null: break;
      case TFieldValue::Integer: out << qint64(v.integer); break;
      case TFieldValue::Float: out << v.real; break;
      default: out << v.bytes; break;
    }
  }
  return bookmark;
}

bool TDataSet::DecodeKey(const TBookmark& bookmark, TRecordKey& key) {
  QDataStream in(bookmark);
  quint8 count = 0;
  in >> count;
  key.clear();
  for (int i = 0; i < count; ++i) {
    quint8 kind = 0;
    in >> kind;
    TFieldValue v;
    switch (kind) {
      case TFieldValue::Null: break;
      case TFieldValue::Integer:
        v.kind = TFieldValue::Integer;
        in >> v.integer;
        break;
      case TFieldValue::Float:
        v.kind = TFieldValue::Float;
        in >> v.real;
        break;
      case TFieldValue::Text:
      case TFieldValue::Blob:
        v.kind = TFieldValue::Kind(kind);
        in >> v.bytes;
        break;
      default: return false;
    }
    key.push_back(std::move(v));
  }
  return in.status() == QDataStream::Ok && in.atEnd() && count > 0;
}

TBookmark TDataSet::GetBookmark() const { return BookmarkAt(m_current); }

TBookmark TDataSet::BookmarkAt(int index) const {
  if (!Active() || index < 0 || index >= static_cast<int>(m_window.size())) return TBookmark();
  const TRecord& record = m_window[static_cast<size_t>(index)];
  return record.inserted ? TBookmark() : EncodeKey(record.key);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  TRecordKey key;
  if (!Active() || bookmark.isEmpty() || !DecodeKey(bookmark, key)) return false;
  return const_cast<TDataSet*>(this)->DoExists(key);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.isEmpty()) return;
  CheckActive();
  TRecordKey key;
  if (!DecodeKey(bookmark, key)) throw EDatabaseError(QStringLiteral("Record not found"));
  CheckBrowseMode();
  // Returning, while controls are disabled, to the record that was current when they were
  // disabled puts it back at its old place in the window: the links still show the window
  // as it was then, and must see the same rows again when they refresh.
  const bool returning = m_shownAtDisable && m_shownAtDisable->key == key;
  const int preferred = returning ? m_shownAtDisable->index : (m_bufferCount - 1) / 2;
  // Inside the window: no reading at all.
  for (int i = 0; i < static_cast<int>(m_window.size()); ++i) {
    if (!m_window[i].inserted && m_window[i].key == key) {
      if (returning && i != preferred) break;
      m_current = i;
      m_eof = m_bof = false;
      AfterMove();
      NotifyScrolled(0);
      return;
    }
  }
  LoadWindowAround(&key, preferred, true);
  m_eof = m_bof = false;
  NotifyChanged();
}

// --- fields ----------------------------------------------------------------------

TField* TDataSet::FindField(const QString& name) const {
  for (const auto& field : m_fields)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
  return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
  if (TField* field = FindField(name)) return field;
  throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

void TDataSet::SetActiveRecord(int index) {
  if (m_window.empty()) {
    m_activeRecord = 0;
    return;
  }
  m_activeRecord = std::clamp(index, 0, static_cast<int>(m_window.size()) - 1);
}

TRecord& TDataSet::CurrentRecord() { return m_window.at(m_current); }

// --- editing ---------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
  if (m_state != dsEdit && m_state != dsInsert) return;
  for (TDataSource* source : std::vector<TDataSource*>(m_dataSources))
    for (TDataLink* link : std::vector<TDataLink*>(source->m_links)) link->UpdateData();
  if (m_modified) Post();
  else Cancel();
}

void TDataSet::CheckCanModify() const {
  const QString reason = ReadOnlyReason();
  if (!reason.isEmpty()) throw EDatabaseError(reason);
}

void TDataSet::Edit() {
  CheckActive();
  if (m_state == dsEdit || m_state == dsInsert) return;
  CheckCanModify();
  if (m_window.empty()) {
    Insert();
    return;
  }
  m_original = CurrentRecord();
  m_changed.assign(m_fields.size(), false);
  m_modified = false;
  AfterMove();
  SetState(dsEdit);
}

void TDataSet::Insert() {
  CheckActive();
  CheckCanModify();
  CheckBrowseMode();
  TRecord blank;
  blank.values.resize(m_fields.size());
  blank.inserted = true;
  m_insertHadNeighbour = !m_window.empty();
  if (m_insertHadNeighbour) m_insertNeighbour = m_window[m_current].key;
  m_window.insert(static_cast<std::size_t>(m_current), std::move(blank));
  if (static_cast<int>(m_window.size()) > m_bufferCount) {
    m_window.pop_back();
    CloseCursor();
  }
  m_windowFirstRecNo = -1;
  m_changed.assign(m_fields.size(), false);
  m_modified = false;
  m_eof = m_bof = false;
  AfterMove();
  SetState(dsInsert);
  NotifyChanged();
}

void TDataSet::Append() {
  CheckActive();
  CheckCanModify();
  CheckBrowseMode();
  LoadLastWindow();
  m_insertHadNeighbour = !m_window.empty();
  if (m_insertHadNeighbour) m_insertNeighbour = m_window.back().key;
  TRecord blank;
  blank.values.resize(m_fields.size());
  blank.inserted = true;
  m_window.push_back(std::move(blank));
  if (static_cast<int>(m_window.size()) > m_bufferCount) m_window.pop_front();
  m_current = static_cast<int>(m_window.size()) - 1;
  m_changed.assign(m_fields.size(), false);
  m_modified = false;
  m_eof = m_bof = false;
  AfterMove();
  SetState(dsInsert);
  NotifyChanged();
}

void TDataSet::SetFieldValue(int index, TFieldValue value, TField* field) {
  if (m_state != dsEdit && m_state != dsInsert)
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
  TRecord& record = CurrentRecord();
  record.values.at(index) = std::move(value);
  m_changed.at(index) = true;
  m_modified = true;
  NotifyRecordChanged(field);
}

void TDataSet::Post() {
  CheckActive();
  if (m_state != dsEdit && m_state != dsInsert) return;
  for (TDataSource* source : std::vector<TDataSource*>(m_dataSources))
    for (TDataLink* link : std::vector<TDataLink*>(source->m_links)) link->UpdateData();

  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(m_changed.size()); ++i)
    if (m_changed[i]) changed.push_back(i);
  CloseCursor();
  // The write is one statement: it applies whole or not at all. On failure the
  // dataset stays in its edit state with the entered values, for the user to correct.
  const TRecord& record = CurrentRecord();
  const bool inserting = m_state == dsInsert;
  const TRecordKey oldKey = record.key;
  const qint64 recNo = !inserting && m_windowFirstRecNo > 0 ? m_windowFirstRecNo + m_current : -1;
  const TRecordKey key =
      inserting ? DoInsert(record, changed) : DoUpdate(m_original, record, changed);
  if (inserting && m_recordCount >= 0) ++m_recordCount;
  m_modified = false;
  m_state = dsBrowse;
  LoadWindowAround(&key, m_current, false);
  // An edit that kept its key kept its place: no count is needed to know it.
  if (recNo > 0 && key == oldKey && m_windowFirstRecNo < 0 && !m_window.empty() &&
      m_window[m_current].key == key)
    m_windowFirstRecNo = recNo - m_current;
  NotifyEditing();
  NotifyChanged();
}

void TDataSet::Cancel() {
  if (m_state != dsEdit && m_state != dsInsert) return;
  const bool inserting = m_state == dsInsert;
  m_modified = false;
  m_state = dsBrowse;
  if (!inserting) {
    CurrentRecord() = m_original;
  } else if (m_insertHadNeighbour) {
    const TRecordKey key = m_insertNeighbour;
    LoadWindowAround(&key, m_current, false);
  } else {
    LoadWindowAround(nullptr, 0, false);
  }
  AfterMove();
  NotifyEditing();
  NotifyChanged();
}

void TDataSet::Delete() {
  CheckActive();
  if (m_state == dsInsert) {
    Cancel();
    return;
  }
  if (m_window.empty())
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  CheckCanModify();
  if (m_state == dsEdit) {
    CurrentRecord() = m_original;
    m_modified = false;
    m_state = dsBrowse;
    NotifyEditing();
  }
  CloseCursor();
  const TRecordKey key = CurrentRecord().key;
  const qint64 recNo = m_windowFirstRecNo > 0 ? m_windowFirstRecNo + m_current : -1;
  DoDelete(CurrentRecord());
  if (m_recordCount > 0) --m_recordCount;
  const bool successor = LoadWindowAround(&key, m_current, false);
  // The next record takes the deleted one's place; at the end the one before is current.
  if (recNo > 0 && m_windowFirstRecNo < 0 && !m_window.empty())
    m_windowFirstRecNo = (successor ? recNo : recNo - 1) - m_current;
  NotifyChanged();
}
