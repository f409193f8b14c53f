#pragma once
#include "TActivationWatch.h"
#include "TRandom.h"

#include <QString>
#include <QWidget>

class QLabel;
class TFlatSpdBtn;

// The small always-on-top window that shows one tip of "tips.txt" in the directory it
// was made with (the program's, for the program): the heading in Label2, the body in Label1 (its
// text starts with a line break), and "Tip #n" as the caption. Every showing and every activation
// draws a new tip, among tips 0 to 9, from the window's own random generator, which starts where
// it is given (the program gives a new one: the same tips in the same order on every run).
//
// Closing (the Close button or the close box) only hides the window. Failures of
// LoadTip raised by the show and activation handling go to the application's error box.
class TTipsForm : public QWidget {
  Q_OBJECT
public:
  // The directory part of a program path, ending in exactly one "/" (the root
  // directory is "/").
  static QString DirectoryOf(const QString& exeName);
  // The directory whose tips.txt the program's window reads: the program's, or the
  // installed data folder when the file lies there (ShippedFiles); ends in "/".
  static QString TipsDirectoryFor(const QString& exeName);

  // `programDir` ends in "/" (DirectoryOf gives it that way).
  explicit TTipsForm(QString programDir, TRandom random = TRandom(), QWidget* parent = nullptr);
  ~TTipsForm() override;

  QLabel* Label1() const { return m_Label1; }
  QLabel* Label2() const { return m_Label2; }
  TFlatSpdBtn* FlatSpdBtn1() const { return m_FlatSpdBtn1; }

  // Empties the body, then reads programDir + "tips.txt" (raising EInOutError, "File not
  // found" when it does not exist, before any draw), draws n below 10, captions the
  // window "Tip #<n+1>" and shows tip n. A file that ends before tip n is complete shows
  // what was read: a heading that is not there is empty.
  void LoadTip();

  // Handlers, each named after the control and the event it handles.
  void FormShow();
  void FormActivate();
  void FlatSpdBtn1Click(QObject* Sender);

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QString m_programDir;
  TRandom m_random;
  QLabel* m_Label1 = nullptr;
  QLabel* m_Label2 = nullptr;
  TFlatSpdBtn* m_FlatSpdBtn1 = nullptr;
  bool m_centred = false;
  // Coming back from the error box of a failed load is no fresh activation (loading again
  // would only raise the same box once more, for ever), nor is the window manager's passing
  // focus change while it maps the window.
  TActivationWatch m_activation;
};
