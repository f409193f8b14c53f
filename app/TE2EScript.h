#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TForm1;

// A scripted user for the end-to-end test: drives the running program through the same
// widgets and events a person uses (keys into the combo boxes, a press on a flat
// button, the menu's actions) and grabs the screen. The script comes from the
// environment variable TESSERA_E2E_SCRIPT; without it the program runs as usual.
//
// The script is a list of steps separated by ";", each a verb and its arguments
// separated by blanks:
//   choose <combo> <text>  focus the combo box named so and press Down (or Up) until its
//                          text is <text>, as a user picking with the arrow keys; every
//                          key that changes the entry runs the box's change handling
//   press <control>        a left press and release in the middle of the named control
//   wait <ms>              let the program run for that long
//   grab <file>            save a picture of the screen where the program's windows are
//                          as PNG
//   quit                   File, Exit
// Message boxes do not wait while a script runs: each is written to standard error as
// "box: <text>". A box raised by the last key of a choose, or by a press, fails the
// script; so does a step that cannot be carried out. A failed script quits the program,
// which then exits with status 1.
class TE2EScript : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kVariable = "TESSERA_E2E_SCRIPT";

  // The script named by the environment, or null when the variable is unset or empty.
  static std::unique_ptr<TE2EScript> FromEnvironment(TForm1& form);

  TE2EScript(TForm1& form, const QString& script);
  ~TE2EScript() override;

  // Runs the steps one at a time from the event loop, starting once the loop runs.
  void Start();
  bool Failed() const { return m_failed; }

private:
  void RunNext();
  void Fail(const QString& why);
  bool Choose(const QString& comboName, const QString& text);
  bool Press(const QString& controlName);
  bool Grab(const QString& fileName);
  QWidget* Control(const QString& name) const;

  TForm1& m_form;
  QStringList m_steps;
  int m_next = 0;
  int m_boxes = 0;
  bool m_failed = false;
};
