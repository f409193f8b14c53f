#include "TScreen.h"

#include <QGuiApplication>

namespace {

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Each pointer and the Qt shape that stands for it; the first of two that share a shape is
// the one read back. Any other number shows the arrow.
struct TCursorShape {
  TCursor cursor;
  Qt::CursorShape shape;
};
constexpr TCursorShape kShapes[] = {
    {crNone, Qt::BlankCursor},
    {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor},
    {crIBeam, Qt::IBeamCursor},
    {crSizeNESW, Qt::SizeBDiagCursor},
    {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor},
    {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor},
    {crHourGlass, Qt::WaitCursor},
    {crDrag, Qt::DragMoveCursor},
    {crNo, Qt::ForbiddenCursor},
    {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},
    {crVSplit, Qt::SplitVCursor},
    {crAppStart, Qt::BusyCursor},
    {crHandPoint, Qt::PointingHandCursor},
    {crSizeAll, Qt::SizeAllCursor},
};

}  // namespace

QCursor ToQCursor(TCursor cursor) {
  for (const TCursorShape& entry : kShapes)
    if (entry.cursor == cursor) return QCursor(entry.shape);
  return QCursor(Qt::ArrowCursor);
}

// The application's override cursor is the one record of the pointer: Qt's application
// object owns it, so nothing here keeps a copy that could fall out of step with it.
TCursor TScreen::Cursor() {
  const QCursor* shown = HaveGui() ? QGuiApplication::overrideCursor() : nullptr;
  if (shown == nullptr) return crDefault;
  for (const TCursorShape& entry : kShapes)
    if (entry.shape == shown->shape()) return entry.cursor;
  return crDefault;
}

void TScreen::SetCursor(TCursor cursor) {
  if (!HaveGui() || cursor == Cursor()) return;
  // One override at a time: Qt's override cursors stack, ours replaces.
  if (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  if (cursor != crDefault) QGuiApplication::setOverrideCursor(ToQCursor(cursor));
}

TCursorGuard::TCursorGuard(TCursor cursor) : m_previous(TScreen::Cursor()) {
  TScreen::SetCursor(cursor);
}

TCursorGuard::~TCursorGuard() { TScreen::SetCursor(m_previous); }
