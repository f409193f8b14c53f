#pragma once
#include "Events.h"
#include "TCustomPanel.h"
#include "TScreen.h"

#include <QChar>

// The click handler type of the flat button: Sender is the button (or a picture on it).
using TClickEvent = TNotifyEvent;

// A push or toggle button drawn flat on the panel's painting: at rest only its caption,
// under the pointer a raised bevel with a blue (optionally underlined) caption, sunk while
// the left button is held on it or while it is Down. It clicks on the press of the left
// button, not on the release; a double click's second press clicks nothing.
//
// Enabled is the button's own flag: a button with it false still takes the pointer and
// still sinks and rises, but never fires OnClick, shows no hover look and shows its
// caption in clBtnShadow. The widget itself stays enabled.
//
// Groups: buttons with the same non-zero GroupIndex under one parent act as radio buttons
// when one is set Down (by the program, typically from OnClick): the others go up.
//
// Accelerator: the character after the first "&" of the Caption. Key presses reach the
// button as dialog characters once the window has TDialogKeys installed (the program does
// that for each of its windows); the matching character, in either case, fires OnClick
// (when enabled and assigned) and is consumed in every case.
//
// Pictures: Loaded(), called once by the program after it has built the button with its
// children, copies OnMouseDown, OnMouseUp and OnClick into every direct child TImage.
class TFlatSpdBtn : public TCustomPanel {
  Q_OBJECT
public:
  explicit TFlatSpdBtn(QWidget* parent = nullptr);

  bool Down() const { return m_down; }
  void SetDown(bool value);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int value) { m_groupIndex = value; }
  bool HoverUnderline() const { return m_hoverUnderline; }
  void SetHoverUnderline(bool value) { m_hoverUnderline = value; }
  TColor SavedFontColor() const { return m_savedFontColor; }

  // The button's own click (the panel's release click, TCustomPanel::OnClick, stays
  // unassigned).
  TClickEvent OnClick;

  // Sends the button-pressed notice to every child control of the parent, this button
  // included, when GroupIndex is not 0 and there is a parent.
  void NotifyGroup();

  // The accelerator character, or a null QChar when the caption has none.
  QChar Accelerator() const;

  // A tab stop takes the focus by Tab and Shift+Tab, shows it as a dotted rectangle
  // inside its edge, and clicks on Space, Enter or Return. Off by default: a flat button
  // is clicked with the pointer or by its accelerator.
  bool TabStop() const { return focusPolicy() == Qt::TabFocus; }
  void SetTabStop(bool value) { setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus); }

  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);

  void Loaded() override;

protected:
  // A button's caption names its command, so it is narrowed to be read whole rather than
  // cut where the stand-in face is wider than the classic one.
  TTextFormats CaptionFormat() const override { return tfExpandTabs | tfCondense; }
  void MouseEnter() override;
  void MouseLeave() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

private:
  void ButtonPressed(const class TButtonPressedEvent& notice);
  bool DialogChar(QChar character);

  bool m_down = false;
  bool m_enabled = true;
  int m_groupIndex = 0;
  bool m_hoverUnderline = false;
  TColor m_savedFontColor = clBtnText;
  TCursor m_cursor = crDefault;
  bool m_loaded = false;
  bool m_pointerOver = false;  // between an entry and its exit (seen or inferred)
  bool m_pointerGone = false;  // since the last press: the pointer left or the button hid
};
