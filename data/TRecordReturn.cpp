#include "TRecordReturn.h"

#include <exception>

TRecordReturn::TRecordReturn(TDataSet& dataSet) : m_dataSet(dataSet) {
  m_dataSet.DisableControls();
  try {
    m_bookmark = m_dataSet.GetBookmark();
  } catch (...) {
    m_dataSet.EnableControls();
    throw;
  }
}

TRecordReturn::~TRecordReturn() {
  try {
    Return();
  } catch (...) {
    // Only reached while another error leaves the caller; that one is reported.
  }
}

void TRecordReturn::Return() {
  if (m_returned) return;
  m_returned = true;
  std::exception_ptr failed;
  // The move back reads the database, so it waits for another program's lock as long as
  // an edit would.
  try {
    m_dataSet.GotoBookmark(m_bookmark);
  } catch (...) {
    failed = std::current_exception();
  }
  m_dataSet.FreeBookmark(m_bookmark);
  try {
    m_dataSet.EnableControls();
  } catch (...) {
    if (!failed) failed = std::current_exception();
  }
  if (failed) std::rethrow_exception(failed);
}
