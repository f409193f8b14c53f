#include "TScreen.h"

#include <QGuiApplication>

namespace {
TCursor g_cursor = crDefault;

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
}  // namespace

QCursor ToQCursor(TCursor cursor) {
  switch (cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

TCursor TScreen::Cursor() { return g_cursor; }

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == g_cursor) return;
  if (HaveGui()) {
    // One override at a time: Qt's override cursors stack, ours replaces.
    if (g_cursor != crDefault) QGuiApplication::restoreOverrideCursor();
    if (cursor != crDefault) QGuiApplication::setOverrideCursor(ToQCursor(cursor));
  }
  g_cursor = cursor;
}

TCursorGuard::TCursorGuard(TCursor cursor) : m_previous(TScreen::Cursor()) {
  TScreen::SetCursor(cursor);
}

TCursorGuard::~TCursorGuard() { TScreen::SetCursor(m_previous); }
