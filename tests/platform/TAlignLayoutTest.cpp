/*
 * Compares exact child geometries to pin down how aligned children divide their parent's contents
 * area and how that division follows later changes. Children get their alignment as they are
 * created, and the parent is then shown, resized or realigned explicitly before the rectangles are
 * read. Where a change may only have queued a layout request, the posted events are delivered
 * first, since the rectangles could otherwise still be the old ones.
 */
#include "TAlignLayout.h"
#include "TestApplication.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget* Child(QWidget* parent, int w, int h, TAlign align) {
  auto* child = new QWidget(parent);
  child->resize(w, h);
  TAlignLayout::SetAlign(child, align);
  return child;
}

TEST(TAlignLayout, TopAndBottomFirstThenLeftAndRightThenClient) {
  testsupport::TestApp();
  QWidget parent;
  parent.resize(200, 100);
  // Created in an order that differs from the passes on purpose.
  QWidget* client = Child(&parent, 10, 10, alClient);
  QWidget* left = Child(&parent, 30, 10, alLeft);
  QWidget* top = Child(&parent, 10, 10, alTop);
  QWidget* right = Child(&parent, 40, 10, alRight);
  QWidget* bottom = Child(&parent, 10, 20, alBottom);
  QWidget* top2 = Child(&parent, 10, 5, alTop);
  QWidget* loose = Child(&parent, 7, 7, alNone);
  loose->move(3, 4);
  parent.show();

  EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 10));
  EXPECT_EQ(top2->geometry(), QRect(0, 10, 200, 5)) << "creation order within a pass";
  EXPECT_EQ(bottom->geometry(), QRect(0, 80, 200, 20));
  // Top controls take rows 0 to 14 and the bottom one rows 80 to 99, so the sides get 100 - 15 -
  // 20 = 65 rows.
  EXPECT_EQ(left->geometry(), QRect(0, 15, 30, 65));
  EXPECT_EQ(right->geometry(), QRect(160, 15, 40, 65));
  EXPECT_EQ(client->geometry(), QRect(30, 15, 130, 65));
  EXPECT_EQ(loose->geometry(), QRect(3, 4, 7, 7));

  // The program collapses the left control: the rest follows at once.
  left->resize(1, left->height());
  EXPECT_EQ(client->geometry(), QRect(1, 15, 159, 65));
  // A hidden control takes no space.
  top->hide();
  QApplication::sendPostedEvents();
  EXPECT_EQ(top2->geometry(), QRect(0, 0, 200, 5));
  EXPECT_EQ(client->geometry(), QRect(1, 5, 159, 75));
  // The parent's size and contents margins bound the area.
  parent.setContentsMargins(2, 3, 4, 5);
  parent.resize(300, 200);
  QApplication::sendPostedEvents();
  EXPECT_EQ(top2->geometry(), QRect(2, 3, 294, 5));
  EXPECT_EQ(bottom->geometry(), QRect(2, 175, 294, 20));
  // Left edge 2 + 1, top 3 + 5; width 300 - 2 - 4 - 1 - 40 = 253 and height 200 - 3 - 5 - 5 - 20 =
  // 167.
  EXPECT_EQ(client->geometry(), QRect(3, 8, 253, 167));
}

TEST(TAlignLayout, RealigningAndUnaligningAControl) {
  testsupport::TestApp();
  QWidget parent;
  parent.resize(100, 60);
  QWidget* a = Child(&parent, 20, 10, alLeft);
  QWidget* b = Child(&parent, 20, 10, alClient);
  parent.show();
  EXPECT_EQ(b->geometry(), QRect(20, 0, 80, 60));
  TAlignLayout::SetAlign(a, alNone);
  EXPECT_EQ(TAlignLayout::Align(a), alNone);
  EXPECT_EQ(b->geometry(), QRect(0, 0, 100, 60));
  // An unaligned control keeps the geometry it is given, and moving it must not disturb the
  // client.
  a->setGeometry(5, 5, 3, 3);
  QApplication::sendPostedEvents();
  EXPECT_EQ(b->geometry(), QRect(0, 0, 100, 60));
  EXPECT_EQ(a->geometry(), QRect(5, 5, 3, 3));
  delete b;  // a destroyed control leaves the layout
  EXPECT_EQ(TAlignLayout::Of(&parent)->count(), 0);
}

TEST(TAlignLayout, RealignAllLaysOutAHiddenWindowParentsFirst) {
  testsupport::TestApp();
  QWidget window;  // never shown: Qt sends it no resize events
  QWidget* left = Child(&window, 50, 10, alLeft);
  // Nested inside left, so the realignment has to reach below the window's own children to widen
  // it from 10 to 50.
  QWidget* inner = Child(left, 10, 8, alTop);
  QWidget* client = Child(&window, 10, 10, alClient);
  window.resize(300, 200);
  EXPECT_NE(client->geometry(), QRect(50, 0, 250, 200));
  TAlignLayout::RealignAll(&window);
  EXPECT_EQ(left->geometry(), QRect(0, 0, 50, 200));
  EXPECT_EQ(client->geometry(), QRect(50, 0, 250, 200));
  EXPECT_EQ(inner->geometry(), QRect(0, 0, 50, 8));
}

}  // namespace
