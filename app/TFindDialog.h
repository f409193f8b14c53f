#pragma once
#include "TRecordView.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

// Edit, Find: the text to look for, in the current column or in all of them, with or
// without case. Find Next and Find Previous hand the request on; the window stays open
// beside the grid until closed.
class TFindDialog : public QDialog {
  Q_OBJECT
public:
  // `find` runs a request; `column` names the grid's current column when asked.
  TFindDialog(QWidget* parent, std::function<void(const TFindRequest&)> find,
              std::function<QString()> column);
  // The request as the window holds it now, forwards.
  TFindRequest Request() const;

private:
  std::function<void(const TFindRequest&)> m_find;
  std::function<QString()> m_column;
  QLineEdit* m_text;
  QCheckBox* m_currentColumn;
  QCheckBox* m_matchCase;
};
