#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;

// The window that stands in for the help engine: an HTML help file shown in a text
// browser, at its top (contents) or at a named anchor (a topic). A file that does not
// exist shows a page saying so; nothing is reported otherwise.
class THelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows file (reloading it when another file was shown) and scrolls to anchor, or
  // to the top for an empty anchor; shows the window and brings it to the front.
  void ShowTopic(const QString& file, const QString& anchor);

  const QString& CurrentFile() const { return m_file; }
  const QString& CurrentAnchor() const { return m_anchor; }
  QTextBrowser* Browser() const { return m_browser; }

private:
  QTextBrowser* m_browser;
  QString m_file;
  QString m_anchor;
};
