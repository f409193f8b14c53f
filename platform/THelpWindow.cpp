#include "THelpWindow.h"
#include "CloseOnEscape.h"

#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kFrameGuess = 4;
constexpr int kTitleGuess = 24;
}  // namespace

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(true);
  // Preformatted examples (command lines, file contents) wrap at the window's edge rather
  // than widen the page behind a horizontal scroll bar.
  m_browser->document()->setDefaultStyleSheet(QStringLiteral("pre { white-space: pre-wrap; }"));
  // Help never keeps the program alive: closing the main window ends it, help open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  CloseOnEscape(*this);
  resize(520, 600);
}

void THelpWindow::FitToScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  // The frame is not known before the window manager has framed the window once: a
  // typical title bar and border are kept free until then.
  const QSize frame = frameGeometry().size() - size();
  const QSize extra = frame.isNull() ? QSize(2 * kFrameGuess, kTitleGuess + kFrameGuess) : frame;
  const QRect outer = FitOuter(QRect(pos(), size() + extra), screen->availableGeometry());
  resize(outer.size() - extra);
  move(outer.topLeft());
}

QRect THelpWindow::FitOuter(QRect outer, const QRect& available) {
  outer.setSize(outer.size().boundedTo(available.size()));
  outer.moveRight(std::min(outer.right(), available.right()));
  outer.moveBottom(std::min(outer.bottom(), available.bottom()));
  outer.moveLeft(std::max(outer.left(), available.left()));
  outer.moveTop(std::max(outer.top(), available.top()));
  return outer;
}

void THelpWindow::ShowTopic(const QString& file, const QString& anchor) {
  if (file != m_file || m_browser->source().isEmpty()) {
    m_file = file;
    if (QFileInfo(file).isFile()) {
      m_browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    } else {
      m_browser->setSource(QUrl());
      m_browser->setHtml(
          tr("<p>The help file <b>%1</b> was not found.</p>").arg(file.toHtmlEscaped()));
    }
  }
  m_anchor = anchor;
  if (anchor.isEmpty()) m_browser->verticalScrollBar()->setValue(0);
  else m_browser->scrollToAnchor(anchor);
  if (!isVisible()) FitToScreen();
  show();
  raise();
  activateWindow();
}
