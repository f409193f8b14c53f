/*
 * Forwards each data link notification to m_grid at once, so the grid sees them in arrival order.
 */
#include "TGridDataLink.h"

#include "TDBGrid.h"

void TGridDataLink::ActiveChanged() { m_grid->LinkActive(Active()); }
// DataLayoutChanged calls the grid's virtual LayoutChanged, so overrides still run.
void TGridDataLink::LayoutChanged() { m_grid->DataLayoutChanged(); }
void TGridDataLink::DataSetChanged() { m_grid->DataChanged(); }
void TGridDataLink::DataSetScrolled(int distance) { m_grid->Scroll(distance); }
void TGridDataLink::RecordChanged(TField* field) { m_grid->RecordChanged(field); }
void TGridDataLink::EditingChanged() { m_grid->EditingChanged(); }
void TGridDataLink::UpdateData() { m_grid->UpdateData(); }
