/*
 * Ties links to one dataset, keeping the pointers on both sides in step and updating the dataset's
 * buffer count as links come and go.
 */
#include "TDataSource.h"

#include "TDataLink.h"
#include "TDataSet.h"

#include <algorithm>

TDataSource::~TDataSource() {
  for (TDataLink* link : m_links) link->m_dataSource = nullptr;
  m_links.clear();
  if (m_dataSet) m_dataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == m_dataSet) return;
  // Taken before the pointer changes; closed to closed then sends the links no notification.
  const bool wasActive = m_dataSet && m_dataSet->Active();
  if (m_dataSet) m_dataSet->RemoveDataSource(this);
  m_dataSet = dataSet;
  if (m_dataSet) m_dataSet->AddDataSource(this);
  const bool active = m_dataSet && m_dataSet->Active();
  // Walks a copy, so a handler that adds or removes links cannot invalidate the iteration.
  for (TDataLink* link : std::vector<TDataLink*>(m_links)) {
    link->m_firstRecord = 0;
    link->AdjustFirstRecord();
    if (active != wasActive) link->ActiveChanged();
    else if (active) link->LayoutChanged();
  }
}

void TDataSource::AddLink(TDataLink* link) {
  // A link added twice keeps one entry, so it is notified once.
  if (std::find(m_links.begin(), m_links.end(), link) == m_links.end()) m_links.push_back(link);
  if (m_dataSet) m_dataSet->UpdateBufferCount();
}

void TDataSource::RemoveLink(TDataLink* link) {
  m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
  if (m_dataSet) m_dataSet->UpdateBufferCount();
}
