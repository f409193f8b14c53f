#pragma once
#include "Events.h"
#include "TAlignLayout.h"
#include "TCanvas.h"
#include "TColor.h"
#include "TComponent.h"
#include "TAlignment.h"
#include "TFont.h"
#include "TMouseEvents.h"
#include "TRect.h"

#include <QString>
#include <QWidget>

enum TBevelCut { bvNone, bvLowered, bvRaised };

// The classic panel: a window with an optional border, an outer and an inner bevel, a
// border-width ring in its face colour, the face, and a caption centred vertically.
//
// Geometry: ClientRect() is the widget minus its window border (bsSingle: a 2-pixel
// sunken edge while Ctl3D, else a 1-pixel line). Aligned child controls (TAlignLayout)
// are laid out inside the frame: the client rectangle shrunk by BorderWidth and by
// BevelWidth for each bevel that is not bvNone (kept as the widget's contents margins).
// Setting a bevel, BevelWidth, BorderWidth or BorderStyle re-lays out the children and
// repaints; setting Alignment, Caption, Color or Font repaints.
//
// Font: while ParentFont is true the panel copies its parent panel's font (a parent that
// is not a panel gives the default font) and follows its changes; any change made to
// Font() itself clears ParentFont. Color likewise follows a parent panel while
// ParentColor is true (clBtnFace under a non-panel parent).
//
// Mouse: the classic events of TMouseEvents (the panel's OnClick is the platform click on
// a left release inside). Pointer enter/leave reach MouseEnter/MouseLeave.
//
// Caption follows the component name (objectName) for as long as the two are equal, as
// a freshly created control shows its name.
class TCustomPanel : public QWidget, public TMouseEvents {
  Q_OBJECT
public:
  explicit TCustomPanel(QWidget* parent = nullptr);
  ~TCustomPanel() override;

  TBevelCut BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TBevelCut bevel);
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int width);  // at least 1
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int width);  // at least 0
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style);
  bool Ctl3D() const { return m_ctl3D; }
  void SetCtl3D(bool value);

  TColor Color() const;
  void SetColor(TColor color);  // clears ParentColor
  bool ParentColor() const { return m_parentColor; }
  void SetParentColor(bool value);
  TFont& Font() { return m_font; }
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& font) { m_font.Assign(font); }
  bool ParentFont() const { return m_parentFont; }
  void SetParentFont(bool value);

  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment);
  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& caption);

  TAlign Align() const { return TAlignLayout::Align(this); }
  void SetAlign(TAlign align) { TAlignLayout::SetAlign(this, align); }

  QString Name() const { return objectName(); }
  void SetName(const QString& name) { setObjectName(name); }
  // The component rules of TComponent, as members.
  int Tag() const { return TComponent::Tag(this); }
  void SetTag(int tag) { TComponent::SetTag(this, tag); }
  QString Hint() const { return TComponent::Hint(this); }
  void SetHint(const QString& hint) { TComponent::SetHint(this, hint); }
  bool ShowHint() const { return TComponent::ShowHint(this); }
  void SetShowHint(bool show) { TComponent::SetShowHint(this, show); }
  bool ParentShowHint() const { return TComponent::ParentShowHint(this); }
  void SetParentShowHint(bool follow) { TComponent::SetParentShowHint(this, follow); }

  // The widget minus the window border.
  TRect ClientRect() const;
  // Window border plus border width plus the bevels that are not bvNone.
  int FrameWidth() const;

  // The platform's notice that the control's stored settings have all been applied;
  // the program calls it once after building a control and its children.
  virtual void Loaded() {}

protected:
  // Paints the whole panel; the default is the classic panel look (see TCustomPanel.cpp).
  virtual void Paint(TCanvas& canvas);
  // How the caption is laid out in its strip, besides its alignment.
  virtual TTextFormats CaptionFormat() const { return tfExpandTabs; }
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // After Font() changed (by the program or by following the parent).
  virtual void FontChanged() {}

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void FrameChanged();
  void OnFontChange();
  void FollowParentFont();
  void PropagateToChildren();
  const TCustomPanel* ParentPanel() const;

  TBevelCut m_bevelOuter = bvRaised;
  TBevelCut m_bevelInner = bvNone;
  int m_bevelWidth = 1;
  int m_borderWidth = 0;
  TBorderStyle m_borderStyle = bsNone;
  bool m_ctl3D = true;
  TColor m_color = clBtnFace;
  bool m_parentColor = false;
  TFont m_font;
  bool m_parentFont = true;
  bool m_followingParent = false;
  TAlignment m_alignment = taCenter;
  QString m_caption;
  QString m_lastName;
};
