/*
 * Draws a bevelled panel and keeps its frame, font and colour in line with its children and its
 * parent panel. Setters that alter the frame go through FrameChanged, which turns FrameWidth into
 * contents margins; Paint draws the same widths from the outside in, so the two have to agree. A
 * followed font is copied down from parent to child through TFont's OnChange, while a followed
 * colour is looked up through the parents at each call of Color.
 */
#include "TCustomPanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Halves rounding down, where plain division rounds toward zero: -3 gives -(4 / 2) = -2, not -1.
// The sum in Paint goes negative when the text is much taller than the panel.
int FloorDiv2(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

TTextFormats AlignmentFormat(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return tfRight;
    case taCenter: return tfCenter;
    default: return tfLeft;
  }
}

}  // namespace

TCustomPanel::TCustomPanel(QWidget* parent) : QWidget(parent) {
  // The handler is in place before FollowParentFont, so that a font copied here passes through
  // OnFontChange. During construction the virtual FontChanged resolves to this class's version, so
  // a subclass does not see that first call.
  m_font.OnChange = [this] { OnFontChange(); };
  setMouseTracking(true);  // OnMouseMove fires without a button held, as classic controls do
  // Qt does not erase the background under this attribute, so Paint, overrides included, has to
  // cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(185, 41);
  FollowParentFont();
  FrameChanged();
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    // m_lastName is the name before this change: a caption and name of "Panel1" both become
    // "Panel2", while a caption set to other text stays. Both start empty, so the first name
    // becomes the caption.
    if (m_caption == m_lastName) SetCaption(name);
    m_lastName = name;
  });
}

TCustomPanel::~TCustomPanel() { m_font.OnChange = nullptr; }

void TCustomPanel::SetBevelOuter(TBevelCut bevel) {
  if (bevel == m_bevelOuter) return;
  m_bevelOuter = bevel;
  FrameChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel) {
  if (bevel == m_bevelInner) return;
  m_bevelInner = bevel;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int width) {
  width = std::max(1, width);
  if (width == m_bevelWidth) return;
  m_bevelWidth = width;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(int width) {
  width = std::max(0, width);
  if (width == m_borderWidth) return;
  m_borderWidth = width;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  FrameChanged();
}

void TCustomPanel::SetCtl3D(bool value) {
  if (value == m_ctl3D) return;
  m_ctl3D = value;
  FrameChanged();
}

TColor TCustomPanel::Color() const {
  if (!m_parentColor) return m_color;
  const TCustomPanel* parent = ParentPanel();
  return parent ? parent->Color() : clBtnFace;
}

void TCustomPanel::SetColor(TColor color) {
  // The same colour still counts as a change while ParentColor is on, because the call has to
  // clear it.
  if (color == m_color && !m_parentColor) return;
  m_color = color;
  m_parentColor = false;
  update();
  PropagateToChildren();
}

void TCustomPanel::SetParentColor(bool value) {
  if (value == m_parentColor) return;
  m_parentColor = value;
  update();
  PropagateToChildren();
}

void TCustomPanel::SetParentFont(bool value) {
  if (value == m_parentFont) return;
  m_parentFont = value;
  if (value) FollowParentFont();
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  update();
}

void TCustomPanel::SetCaption(const QString& caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  update();
}

TRect TCustomPanel::ClientRect() const {
  const TRect whole = TRect::FromQRect(rect());
  if (m_borderStyle == bsNone) return whole;
  const int edge = m_ctl3D ? 2 : 1;
  return whole.Inflated(-edge, -edge);
}

int TCustomPanel::FrameWidth() const {
  // For example, a 3D single border (2), a BorderWidth of 3 and two bevels with a BevelWidth of 2
  // give 2 + 3 + 2 + 2 = 9.
  int width = m_borderStyle == bsNone ? 0 : (m_ctl3D ? 2 : 1);
  width += m_borderWidth;
  if (m_bevelOuter != bvNone) width += m_bevelWidth;
  if (m_bevelInner != bvNone) width += m_bevelWidth;
  return width;
}

void TCustomPanel::FrameChanged() {
  // The contents margins are what TAlignLayout lays children out within; changing them
  // makes Qt re-run the layout.
  const int frame = FrameWidth();
  setContentsMargins(frame, frame, frame, frame);
  if (auto* layout = qobject_cast<TAlignLayout*>(this->layout())) layout->Realign();
  update();
}

void TCustomPanel::OnFontChange() {
  // m_followingParent marks a font being copied from the parent; a change made without it is the
  // program's own and ends ParentFont.
  if (!m_followingParent) m_parentFont = false;
  update();
  FontChanged();
  PropagateToChildren();
}

const TCustomPanel* TCustomPanel::ParentPanel() const {
  return qobject_cast<const TCustomPanel*>(parentWidget());
}

void TCustomPanel::FollowParentFont() {
  if (!m_parentFont) return;
  const TCustomPanel* parent = ParentPanel();
  const TFont source = parent ? parent->Font() : TFont();
  // Assign notifies even when nothing differs, so this check keeps an unchanged font from causing
  // repaints and another pass through the children.
  if (source == m_font) return;
  m_followingParent = true;
  m_font.Assign(source);
  m_followingParent = false;
}

void TCustomPanel::PropagateToChildren() {
  for (TCustomPanel* child : findChildren<TCustomPanel*>(Qt::FindDirectChildrenOnly)) {
    // A changed font reaches the grandchildren by itself, as the child's Assign runs its own
    // OnFontChange. Colour has no such notice and needs the explicit recursion below.
    child->FollowParentFont();
    if (child->m_parentColor) {
      child->update();
      child->PropagateToChildren();
    }
  }
}

void TCustomPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    FollowParentFont();
    update();
  }
  QWidget::changeEvent(event);
}

void TCustomPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TCanvas canvas(painter);
  Paint(canvas);
}

void TCustomPanel::Paint(TCanvas& canvas) {
  TRect rect = TRect::FromQRect(this->rect());
  if (m_borderStyle == bsSingle) {
    if (m_ctl3D) {
      canvas.Frame3D(rect, clBtnShadow, clBtnHighlight, 1);
      canvas.Frame3D(rect, cl3DDkShadow, cl3DLight, 1);
    } else {
      canvas.Frame3D(rect, clWindowFrame, clWindowFrame, 1);
    }
  }
  const TColor face = Color();
  if (m_bevelOuter != bvNone) {
    const bool raised = m_bevelOuter == bvRaised;
    canvas.Frame3D(rect, raised ? clBtnHighlight : clBtnShadow,
                   raised ? clBtnShadow : clBtnHighlight, m_bevelWidth);
  }
  canvas.Frame3D(rect, face, face, m_borderWidth);
  if (m_bevelInner != bvNone) {
    const bool raised = m_bevelInner == bvRaised;
    canvas.Frame3D(rect, raised ? clBtnHighlight : clBtnShadow,
                   raised ? clBtnShadow : clBtnHighlight, m_bevelWidth);
  }
  canvas.Brush().Color = face;
  canvas.Brush().Style = bsSolid;
  canvas.FillRect(rect);

  // The caption: one line of text (the height of a capital W) centred vertically,
  // clipped to that strip; "&" marks the accelerator as on any classic caption.
  canvas.Brush().Style = bsClear;
  canvas.Font().Assign(m_font);
  const int height = canvas.TextHeight(QStringLiteral("W"));
  // With Top 1, Bottom 40 and a text height of 13 the sum is 28, so the strip runs from 14 to 27.
  const int top = FloorDiv2(rect.Top + rect.Bottom - height);
  TRect strip(rect.Left, top, rect.Right, top + height);
  canvas.TextRect(strip, m_caption, CaptionFormat() | AlignmentFormat(m_alignment));
}

void TCustomPanel::mousePressEvent(QMouseEvent* event) { MousePress(this, *event); }
void TCustomPanel::mouseDoubleClickEvent(QMouseEvent* event) { MouseDoubleClick(this, *event); }
void TCustomPanel::mouseMoveEvent(QMouseEvent* event) { MouseMove(this, *event); }
void TCustomPanel::mouseReleaseEvent(QMouseEvent* event) { MouseRelease(this, *event); }

void TCustomPanel::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  MouseEnter();
}

void TCustomPanel::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  MouseLeave();
}
