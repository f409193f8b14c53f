/*
 * Plays a script against the main form, one step per turn of the event loop. Start queues RunNext,
 * which carries out a step and then queues itself for the next, so the program handles its own
 * events in between. The constructor installs a message hook that counts boxes, and Choose and
 * Press compare that count before and after their events. A failure goes through Fail, which stops
 * the chain and queues the program's quit.
 */
#include "TE2EScript.h"

#include "TApplication.h"
#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void Report(const QString& line) {
  std::fprintf(stderr, "TESSERA_E2E: %s\n", qPrintable(line));
  std::fflush(stderr);
}

// sendEvent delivers before it returns, so the key's effects, a message box included, can be
// checked right after the call.
void SendKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

}  // namespace

std::unique_ptr<TE2EScript> TE2EScript::FromEnvironment(TForm1& form) {
  const QString script = qEnvironmentVariable(kVariable);
  if (script.trimmed().isEmpty()) return nullptr;
  return std::make_unique<TE2EScript>(form, script);
}

TE2EScript::TE2EScript(TForm1& form, const QString& script) : m_form(form) {
  // Empty and blank pieces are dropped: "wait 5; ;quit;" gives two steps.
  for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!step.trimmed().isEmpty()) m_steps << step.trimmed();
  // A scripted run has no one to press OK: every box is reported and counted instead.
  TApplication::SetMessageHook([this](const TMessageBoxRequest& message) {
    ++m_boxes;
    Report(QStringLiteral("box: ") + message.Text);
  });
}

// The hook captures `this`, so it has to be removed before the object goes.
TE2EScript::~TE2EScript() { TApplication::SetMessageHook({}); }

void TE2EScript::Start() { QTimer::singleShot(0, this, &TE2EScript::RunNext); }

void TE2EScript::Fail(const QString& why) {
  m_failed = true;
  Report(QStringLiteral("FAILED: ") + why);
  // The quit is queued so that the step that failed can return first.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TE2EScript::RunNext() {
  // When the steps run out nothing more is queued, and the program keeps running unless the script
  // ended it with quit.
  if (m_failed || m_next >= m_steps.size()) return;
  const QString step = m_steps.at(m_next++);
  Report(QStringLiteral("step: ") + step);
  // Blanks separate the words, so an argument cannot contain one: "choose Box New York" has four
  // words and is refused as an unknown step.
  const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString verb = words.value(0);
  bool done = false;
  int delay = 0;
  if (verb == QLatin1String("choose") && words.size() == 3) {
    done = Choose(words.at(1), words.at(2));
  } else if (verb == QLatin1String("press") && words.size() == 2) {
    done = Press(words.at(1));
  } else if (verb == QLatin1String("wait") && words.size() == 2) {
    // toInt also sets `done`, so "wait abc" fails as a step that could not be carried out.
    delay = words.at(1).toInt(&done);
  } else if (verb == QLatin1String("grab") && words.size() == 2) {
    done = Grab(words.at(1));
  } else if (verb == QLatin1String("quit") && words.size() == 1) {
    m_form.Exit1()->trigger();
    return;
  } else {
    Fail(QStringLiteral("unknown step \"%1\"").arg(step));
    return;
  }
  if (!done) {
    // Choose and Press have already given their own reason through Fail; this general one serves
    // steps that only returned false, such as Grab.
    if (!m_failed) Fail(QStringLiteral("step \"%1\" could not be carried out").arg(step));
    return;
  }
  QTimer::singleShot(delay, this, &TE2EScript::RunNext);
}

QWidget* TE2EScript::Control(const QString& name) const {
  return m_form.findChild<QWidget*>(name);
}

bool TE2EScript::Choose(const QString& comboName, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(Control(comboName));
  if (!combo) {
    Fail(QStringLiteral("no combo box named %1").arg(comboName));
    return false;
  }
  const int target = combo->findText(text, Qt::MatchExactly);
  if (target < 0) {
    Fail(QStringLiteral("%1 does not list %2").arg(comboName, text));
    return false;
  }
  combo->setFocus(Qt::OtherFocusReason);
  // The direction is settled once: from entry 2 to entry 5 it is Down, three times. With no
  // current entry the index is -1, which also gives Down.
  const int key = target > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
  // At most count() keys are sent, so a combo that does not move, or whose handling puts the old
  // entry back, cannot keep the loop running.
  for (int presses = combo->count(); presses > 0 && combo->currentIndex() != target; --presses) {
    const int boxesBefore = m_boxes;
    SendKey(combo, key);
    if (combo->currentIndex() == target && m_boxes != boxesBefore) {
      Fail(QStringLiteral("choosing %1 in %2 raised a message box").arg(text, comboName));
      return false;
    }
  }
  // Also false when the keys ran out before the target was reached.
  return combo->currentText() == text;
}

bool TE2EScript::Press(const QString& controlName) {
  QWidget* control = Control(controlName);
  if (!control) {
    Fail(QStringLiteral("no control named %1").arg(controlName));
    return false;
  }
  const QPointF local = QRectF(control->rect()).center();
  const QPointF global = control->mapToGlobal(local);
  const int boxesBefore = m_boxes;
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(control, &press);
  // The last button argument is the state after the event, so the release names no button as still
  // held.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(control, &release);
  if (m_boxes != boxesBefore) {
    Fail(QStringLiteral("pressing %1 raised a message box").arg(controlName));
    return false;
  }
  return true;
}

bool TE2EScript::Grab(const QString& fileName) {
  QScreen* screen = m_form.screen();
  if (!screen) return false;
  // The part of the screen the program's windows cover.
  QRect area;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) area |= window->frameGeometry();
  // Clipped to the screen, since a window may reach past its edge; nothing visible leaves an empty
  // area and fails the step.
  area &= screen->geometry();
  if (area.isEmpty()) return false;
  // Window 0 stands for the whole screen, so what is grabbed includes anything lying over the
  // program's windows.
  const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (picture.isNull()) return false;
  return picture.save(fileName, "PNG");
}
