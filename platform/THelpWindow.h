#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

class QTextBrowser;

// The window that stands in for the help engine: an HTML help file shown in a text
// browser, at its top (contents) or at a named anchor (a topic). A file that does not
// exist shows a page saying so; nothing is reported otherwise. It opens 520 x 600, or
// smaller where the screen is, and wraps preformatted text at its edge.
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

  // The outer rectangle (frame included) shrunk to fit `available` and moved wholly onto it.
  static QRect FitOuter(QRect outer, const QRect& available);

private:
  // Shrinks the window to the screen's available area, frame included, and moves it
  // wholly onto it.
  void FitToScreen();

  QTextBrowser* m_browser;
  QString m_file;
  QString m_anchor;
};
