/*
 * Shows a randomly drawn tip in a small fixed window and draws another each time the window is
 * shown or freshly activated. showEvent and changeEvent reach LoadTip through FormShow and
 * FormActivate, and LoadTip opens the file anew each time, so a changed file is picked up at the
 * next load. The handlers do their work inside TApplication::Guard, because an exception must not
 * travel through Qt's event loop.
 */
#include "TTipsForm.h"
#include "CloseOnEscape.h"
#include "QtConversions.h"
#include "CentreOnScreen.h"

#include "EInOutError.h"
#include "ShippedFiles.h"
#include "TApplication.h"
#include "TColor.h"
#include "TDialogKeys.h"
#include "TFlatSpdBtn.h"
#include "TFont.h"
#include "TTipsFile.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include <utility>

namespace {

constexpr int kTipsShown = 10;
const QString kTipsFile = QStringLiteral("tips.txt");

QLabel* MakeTipLabel(QWidget* parent, const char* name, const QRect& geometry, TColor color,
                     const TFont& font) {
  auto* label = new QLabel(QString::fromLatin1(name), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // QLabel guesses the format by default, so a tip with markup in it would be shown as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  palette.setColor(QPalette::WindowText, ToQColor(font.Color()));
  label->setPalette(palette);
  label->setFont(ToQFont(font));
  return label;
}

// A label shows CR LF as one line break; the text it was given keeps the pair.
void SetLabelText(QLabel* label, const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  label->setText(shown);
}

}  // namespace

// "/opt/app/prog" gives "/opt/app/"; "/prog" is cut to nothing and becomes "/", as does a name
// with no slash.
QString TTipsForm::DirectoryOf(const QString& exeName) {
  const qsizetype slash = exeName.lastIndexOf(QLatin1Char('/'));
  QString dir = slash < 0 ? QString() : exeName.left(slash);
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString TTipsForm::TipsDirectoryFor(const QString& exeName) {
  return ShippedFiles::Directory(DirectoryOf(exeName), kTipsFile);
}

TTipsForm::TTipsForm(QString programDir, TRandom random, QWidget* parent)
    : QWidget(parent), m_programDir(std::move(programDir)), m_random(random) {
  setObjectName(QStringLiteral("TipsForm"));
  setWindowTitle(QStringLiteral("TipsForm"));
  // A dialog frame with the close box only, above every other window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setFixedSize(337, 188);
  // Closing the main window ends the program even while this window is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(ToQFont(TFont()));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(clInfoBk));
  setPalette(palette);

  TFont heading;
  heading.SetColor(clBlue);
  heading.SetStyle(fsBold);
  // The heading covers 0 to 55 and the body 55 to 158 of the 188 pixels in height; the button
  // below starts at 166.
  m_Label2 = MakeTipLabel(this, "Label2", QRect(0, 0, 337, 55), clAqua, heading);
  TFont body;
  body.SetColor(clBlack);
  m_Label1 = MakeTipLabel(this, "Label1", QRect(0, 55, 337, 103), clInfoBk, body);

  m_FlatSpdBtn1 = new TFlatSpdBtn(this);
  m_FlatSpdBtn1->SetName(QStringLiteral("FlatSpdBtn1"));
  m_FlatSpdBtn1->setGeometry(289, 166, 41, 20);
  m_FlatSpdBtn1->SetCaption(QStringLiteral("Close"));
  m_FlatSpdBtn1->SetHoverUnderline(false);
  m_FlatSpdBtn1->OnClick = [this](QObject* sender) {
    TApplication::Guard([this, sender] { FlatSpdBtn1Click(sender); });
  };

  // Typed characters that no control takes reach the flat buttons as accelerators.
  TDialogKeys::Install(this);
  CloseOnEscape(*this);
}

TTipsForm::~TTipsForm() = default;

void TTipsForm::LoadTip() {
  SetLabelText(m_Label1, QString());
  TTipsFile file(m_programDir + kTipsFile);  // raises before anything is drawn

  // A draw of 3 captions the window "Tip #4" and skips three separators. Drawing after the file
  // has opened means a failed open uses up no number of the sequence.
  const int n = m_random.Random(kTipsShown);
  setWindowTitle(QStringLiteral("Tip #%1").arg(n + 1));
  const TTipsFile::Tip tip = file.ReadTip(n);
  SetLabelText(m_Label2, tip.heading);
  SetLabelText(m_Label1, tip.body);
}

void TTipsForm::FormShow() { LoadTip(); }

void TTipsForm::FormActivate() { LoadTip(); }

// The window is not deleted on close, so the generator goes on from its last draw at the next
// showing.
void TTipsForm::FlatSpdBtn1Click(QObject*) { close(); }

void TTipsForm::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, such as after being minimised; it neither
  // moves the window nor draws a tip here. Centring once leaves the window where the user has put
  // it.
  if (!m_centred && !event->spontaneous()) {
    m_centred = true;
    CentreOnScreen(*this);
  }
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  // Told before the load, since a failed load brings up the error box and further activation
  // changes with it.
  m_activation.Shown();
  TApplication::Guard([this] { FormShow(); });
}

void TTipsForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (m_activation.IsFreshActivation(*this, event)) TApplication::Guard([this] { FormActivate(); });
}
