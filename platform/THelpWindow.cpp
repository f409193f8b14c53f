#include "THelpWindow.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(true);
  // Help never keeps the program alive: closing the main window ends it, help open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(520, 600);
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
  show();
  raise();
  activateWindow();
}
