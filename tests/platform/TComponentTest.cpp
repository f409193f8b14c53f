/*
 * Checks the owner, tag and hint data that TComponent's static functions attach to plain Qt
 * objects. Ownership is separate from the Qt parent: a widget can sit in one place and belong to
 * another object, and it is destroyed along with its owner. A hint reaches the Qt tooltip only
 * while showing hints holds for the widget, by its own setting or its parents'.
 */
#include "TComponent.h"
#include "TestApplication.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TComponent, AnOwnerListsDestroysAndFindsWhatItOwns) {
  testsupport::TestApp();
  auto* owner = new QWidget;
  auto* panel = new QWidget(owner);
  // A QPointer turns null when its object is destroyed, so the checks below never touch a dead
  // object.
  QPointer<QObject> first = new QObject;
  QPointer<QWidget> visualChild = new QWidget(panel);  // parented elsewhere, owned by the form
  QPointer<QWidget> window = new QWidget;              // a top-level window owned by the form
  first->setObjectName("Table1");
  visualChild->setObjectName("Label1");
  TComponent::SetOwner(first, owner);
  TComponent::SetOwner(visualChild, owner);
  TComponent::SetOwner(window, owner);

  EXPECT_EQ(TComponent::Components(owner), (QList<QObject*>{first, visualChild, window}));
  EXPECT_EQ(TComponent::Owner(first), owner);
  EXPECT_EQ(first->parent(), owner) << "a parentless component takes its owner as parent";
  EXPECT_EQ(visualChild->parent(), panel) << "the visual parent stays";
  EXPECT_EQ(TComponent::FindComponent(owner, "label1"), visualChild.data());
  EXPECT_EQ(TComponent::FindComponent(owner, "Nothing"), nullptr);

  TComponent::DestroyComponent(first);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(TComponent::ComponentCount(owner), 2);

  // The window was created without a parent, so it can go here only because SetOwner tied it to
  // the owner.
  delete owner;
  EXPECT_TRUE(visualChild.isNull());
  EXPECT_TRUE(window.isNull());
}

TEST(TComponent, TagIsAPlainInteger) {
  QObject o;
  EXPECT_EQ(TComponent::Tag(&o), 0);
  TComponent::SetTag(&o, 2);
  EXPECT_EQ(TComponent::Tag(&o), 2);
}

TEST(TComponent, HintsShowWhereShowHintHoldsThroughParentShowHint) {
  testsupport::TestApp();
  QWidget form;
  auto* panel = new QWidget(&form);
  auto* button = new QWidget(panel);
  auto* other = new QWidget(&form);
  // This tooltip has no hint behind it, so switching hints on for the form must not overwrite it.
  other->setToolTip("set elsewhere");
  TComponent::SetHint(button, "Left Justify");
  EXPECT_EQ(TComponent::Hint(button), "Left Justify");
  EXPECT_FALSE(TComponent::ShowHint(button)) << "a window shows no hints unless told";
  EXPECT_EQ(button->toolTip(), "");

  TComponent::SetShowHint(&form, true);
  EXPECT_TRUE(TComponent::ShowHint(button));
  EXPECT_EQ(button->toolTip(), "Left Justify");
  EXPECT_EQ(other->toolTip(), "set elsewhere");

  TComponent::SetShowHint(panel, false);
  EXPECT_FALSE(TComponent::ParentShowHint(panel));
  EXPECT_EQ(button->toolTip(), "");
  // Following the parent again drops the panel's own false and takes the form's true.
  TComponent::SetParentShowHint(panel, true);
  EXPECT_EQ(button->toolTip(), "Left Justify");
}

}  // namespace
