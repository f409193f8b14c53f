#pragma once
#include "TDataSet.h"

// Keeps a dataset's record and its controls' view while something else walks it (an
// export reading it as a row source): raises the disable-controls count and remembers
// the current record on construction. Return goes back to that record; when it was not
// called (an error is on its way out), the destructor goes back and lets a failure go,
// since the error already leaving is the one to report. Either way the bookmark is freed
// and the count lowered afterwards, so the controls see the same rows as before the walk
// and get one notification. A count someone else raised stays raised.
class TRecordReturn {
public:
  explicit TRecordReturn(TDataSet& dataSet);
  ~TRecordReturn();
  TRecordReturn(const TRecordReturn&) = delete;
  TRecordReturn& operator=(const TRecordReturn&) = delete;

  // Goes back to the remembered record, then lowers the count; raises what the move
  // raises (the record is gone, another program holds the database past the lock wait),
  // with the count lowered all the same. Called once; a second call does nothing.
  void Return();

private:
  TDataSet& m_dataSet;
  TBookmark m_bookmark;
  bool m_returned = false;
};
