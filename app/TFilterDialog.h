#pragma once
#include "TRecordView.h"
#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class TDataSet;

// Data, Filter: one condition per field (equals, contains, begins with, less than, greater
// than, is empty, is not empty), all of which a record must meet. The values go to the
// database as they are typed, bound as values.
class TFilterDialog : public QDialog {
  Q_OBJECT
public:
  // One row per field of `dataSet`, filled from `filter`; the keyboard starts on the row
  // of field `current` (the grid's current column), else on the first.
  TFilterDialog(QWidget* parent, const TDataSet& dataSet,
                const std::vector<TFilterCondition>& filter, const QString& current);
  // The conditions of the rows that have a test chosen.
  std::vector<TFilterCondition> Filter() const;

  static const char* const kTests[];  // the tests' captions, "" first (no condition)

private:
  struct Row {
    QString field;
    QComboBox* test;
    QLineEdit* value;
  };
  std::vector<Row> m_rows;
};
