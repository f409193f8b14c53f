#pragma once
// A table that counts the forward cursors it opens from its last Open on: a walk by
// First and Next to the end, in one piece of work, opens one.
#include "TTable.h"

class TCursorCountingTable : public TTable {
public:
  int CursorsOpened() const { return m_cursorsOpened; }

protected:
  std::vector<FieldDef> DoOpen() override {
    m_cursorsOpened = 0;
    return TTable::DoOpen();
  }
  void DoOpenCursor(const TRecordKey* key) override {
    TTable::DoOpenCursor(key);
    ++m_cursorsOpened;
  }

private:
  int m_cursorsOpened = 0;
};
