#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QPushButton;

// Where an export from the program went: a box that does not block the program, saying
// "45 records written to /path/countries.htm" (the document's absolute path), and under it
// what the run warned of (columns left out by the width rule), with Open
// (the document in the desktop's browser), Show Folder (its folder in the file manager)
// and Close. Either of the first two asks the desktop (QDesktopServices, xdg-open) and
// closes the box; when the desktop cannot, the error box says so.
class TExportNotice : public QMessageBox {
  Q_OBJECT
public:
  TExportNotice(QWidget* parent, const QString& path, long long written,
                const QStringList& warnings = {});

  static QString Text(const QString& path, long long written);

  const QString& Path() const { return m_path; }
  QPushButton* OpenButton() const { return m_open; }
  QPushButton* ShowFolderButton() const { return m_showFolder; }

private:
  void Open();
  void ShowFolder();

  QString m_path;
  QPushButton* m_open;
  QPushButton* m_showFolder;
};
