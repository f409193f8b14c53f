/*
 * Maps a link's rows onto the dataset's window, which several links may share. Row i is window
 * index m_firstRecord + i, and the methods taking or returning rows add or subtract that offset.
 * AdjustFirstRecord keeps the current record among the rows; it must run again whenever the
 * window, the current record or the buffer count changes.
 */
#include "TDataLink.h"

#include "TDataSet.h"
#include "TDataSource.h"

#include <algorithm>

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  if (m_dataSource) {
    m_dataSource->RemoveLink(this);
    m_dataSource = nullptr;
  }
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == m_dataSource) return;
  // Read before the source is replaced, because Active() looks through m_dataSource.
  const bool wasActive = Active();
  if (m_dataSource) m_dataSource->RemoveLink(this);
  m_dataSource = source;
  m_firstRecord = 0;
  if (m_dataSource) m_dataSource->AddLink(this);
  AdjustFirstRecord();
  if (Active() != wasActive) ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }

bool TDataLink::Active() const {
  const TDataSet* ds = DataSet();
  return ds && ds->Active();
}

void TDataLink::SetBufferCount(int count) {
  count = std::max(1, count);
  if (count == m_bufferCount) return;
  m_bufferCount = count;
  // The dataset takes the largest count among its links, so m_bufferCount must be set first; its
  // window may shift, hence the adjustment after.
  if (TDataSet* ds = DataSet()) ds->UpdateBufferCount();
  AdjustFirstRecord();
}

void TDataLink::AdjustFirstRecord() {
  const TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) {
    m_firstRecord = 0;
    return;
  }
  const int size = ds->WindowSize();
  const int current = ds->CurrentIndex();
  if (current < m_firstRecord) m_firstRecord = current;
  // With 5 rows from index 0 and the current record at 7, the first becomes 3 and the rows cover 3
  // to 7.
  if (current >= m_firstRecord + m_bufferCount) m_firstRecord = current - m_bufferCount + 1;
  // Leaves no blank rows while the window can fill them: a window of 8 with 5 rows starts at 3 at
  // the latest.
  m_firstRecord = std::clamp(m_firstRecord, 0, std::max(0, size - m_bufferCount));
}

int TDataLink::RecordCount() const {
  const TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return 0;
  return std::clamp(ds->WindowSize() - m_firstRecord, 0, m_bufferCount);
}

int TDataLink::ActiveRecord() const {
  const TDataSet* ds = DataSet();
  // Can fall outside this link's rows when another link has moved the shared active record.
  return ds && ds->Active() ? ds->ActiveRecord() - m_firstRecord : 0;
}

void TDataLink::SetActiveRecord(int index) {
  if (TDataSet* ds = DataSet(); ds && ds->Active()) ds->SetActiveRecord(m_firstRecord + index);
}

TBookmark TDataLink::BookmarkOf(int index) const {
  const TDataSet* ds = DataSet();
  return ds && ds->Active() ? ds->BookmarkAt(m_firstRecord + index) : TBookmark();
}

int TDataLink::CurrentRecordIndex() const {
  const TDataSet* ds = DataSet();
  return ds && ds->Active() ? ds->CurrentIndex() - m_firstRecord : 0;
}

bool TDataLink::Edit() {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return false;
  // Raises when the dataset cannot be modified; on an empty dataset it starts an insert, which
  // Editing() also counts.
  ds->Edit();
  return Editing();
}

bool TDataLink::Editing() const {
  const TDataSet* ds = DataSet();
  return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}
