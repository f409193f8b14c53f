#pragma once
#include <QByteArray>

class TDataSet;
class TDataSource;
class TField;
using TBookmark = QByteArray;  // names one record (see TDataSet)

// A client's view of a data source (VCL style). The dataset notifies every link of its
// data source; while its disable-controls count is above 0 it notifies none (see
// TDataSet for which move sends which notification).
//
// The window: a link sees up to BufferCount records of the dataset's window, rows
// 0..RecordCount()-1, one of which is the current record (CurrentRecordIndex). A grid
// paints row i by SetActiveRecord(i), reading its fields, and must put back the
// ActiveRecord it found afterwards (an RAII guard is the way).
class TDataLink {
public:
  TDataLink();
  virtual ~TDataLink();  // detaches from its data source, sending nothing
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return m_dataSource; }
  void SetDataSource(TDataSource* source);  // raises ActiveChanged when activity changes
  TDataSet* DataSet() const;                // nullptr without source or dataset
  bool Active() const;                      // the dataset is open

  // The window of records this link wants buffered (a grid: its visible data rows).
  // Changing it re-reads the dataset's window but sends no notification: the caller
  // is resizing and repaints anyway.
  int BufferCount() const { return m_bufferCount; }
  void SetBufferCount(int count);  // at least 1
  // Records actually in the window (0..BufferCount), and which of them is current.
  int RecordCount() const;
  int ActiveRecord() const;               // window row that fields currently read
  void SetActiveRecord(int index);        // make fields read window row `index`
  int CurrentRecordIndex() const;         // window row of the dataset's current record
  TBookmark BookmarkOf(int index) const;  // bookmark of window row `index` (absent if none)

  // Edits through the link (a grid's in-place editor): Edit() puts the dataset into
  // edit mode unless it already is; returns whether it is now editing.
  bool Edit();
  bool Editing() const;

protected:
  friend class TDataSet;
  friend class TDataSource;
  virtual void ActiveChanged() {}
  virtual void LayoutChanged() {}                    // the field structure changed
  virtual void DataSetChanged() {}                   // records reloaded (open, refresh, post, ...)
  virtual void DataSetScrolled(int /*distance*/) {}  // the window moved by distance
  virtual void RecordChanged(TField* /*field*/) {}   // a field of the current record edited
  virtual void EditingChanged() {}
  virtual void UpdateData() {}  // asked before Post to write pending edits

private:
  void AdjustFirstRecord();
  TDataSource* m_dataSource = nullptr;
  int m_bufferCount = 1;
  int m_firstRecord = 0;  // dataset window index of this link's row 0
};
