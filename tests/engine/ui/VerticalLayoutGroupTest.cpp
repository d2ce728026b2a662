/*
 * Checks where a vertical layout group puts its children for different alignments, size controls
 * and expansion flags. The fixture builds one group with three children of unlike sizes, anchors
 * and pivots, and the tests compare the children's canvas rects with hand-worked ones. Two of the
 * tests trigger the layout directly, while the last one relies on stepping the world. Because y
 * grows upwards, children are stacked from the top of the inner area towards smaller y values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/VerticalLayoutGroup.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using engine::VerticalLayoutGroup;

// A 400 x 1000 group at (100, 100) with padding 10/20/30/40 (left/right/top/bottom),
// spacing 5 and three children of 100x50, 200x100 and 50x20: the inner area runs
// from x 110 to 480 and from y 140 up to 1070.
class VerticalLayoutGroupTest : public ui_test::UiScene {
 protected:
  VerticalLayoutGroupTest() {
    RectTransform* box = ui_test::MakeBox("Group", canvas, 100, 100, 400, 1000);
    group = box->sceneObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    children.push_back(ui_test::MakeRect("One", box->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0, 0}, {100, 50}));
    // Children may have any anchors and pivot to begin with.
    children.push_back(ui_test::MakeRect("Two", box->sceneObject(), {1, 0}, {1, 0}, {0, 1}, {7, 7}, {200, 100}));
    children.push_back(ui_test::MakeRect("Three", box->sceneObject(), {0, 0}, {0, 0}, {1, 0}, {0, 0}, {50, 20}));
  }
  // Compares in the order the children were created, not by position on screen. The list must hold
  // at least one rect per child, as it is indexed without a check.
  void ExpectLayout(const std::vector<Rect>& expected, const char* what) {
    for (std::size_t i = 0; i < children.size(); ++i)
      ui_test::ExpectRect(children[i]->canvasRect(), expected[i], what);
  }

  VerticalLayoutGroup* group = nullptr;
  std::vector<RectTransform*> children;
};

struct LayoutCase {
  const char* name;
  TextAnchor alignment;
  bool controlWidth, controlHeight, expandWidth, expandHeight;
  std::vector<Rect> expected;
};

TEST_F(VerticalLayoutGroupTest, LayoutTable) {
  // The inner height is 1070 - 140 = 930. Two gaps of 5 leave 920 for three children, about 306.67
  // each.
  const float shared = (930.0f - 10.0f) / 3.0f;
  // The children and gaps take 50 + 100 + 20 + 10 = 180, which leaves 750 spare. Centred, the
  // stack starts 375 lower at 695, so the first child's bottom is 645. With expanded but
  // uncontrolled heights, each child gets a room 250 taller than itself: the first room runs from
  // 1070 to 770, and the second child's top is 765. Middle alignment lowers each child by 125
  // within its room.
  const std::vector<LayoutCase> cases = {
      {"upper left", TextAnchor::UpperLeft, false, false, false, false,
       {{110, 1020, 100, 50}, {110, 915, 200, 100}, {110, 890, 50, 20}}},
      {"middle centre", TextAnchor::MiddleCenter, false, false, false, false,
       {{245, 645, 100, 50}, {195, 540, 200, 100}, {270, 515, 50, 20}}},
      {"lower right", TextAnchor::LowerRight, false, false, false, false,
       {{380, 270, 100, 50}, {280, 165, 200, 100}, {430, 140, 50, 20}}},
      {"full width", TextAnchor::UpperLeft, true, false, true, false,
       {{110, 1020, 370, 50}, {110, 915, 370, 100}, {110, 890, 370, 20}}},
      {"width controlled but not expanded keeps it", TextAnchor::UpperLeft, true, false, false, false,
       {{110, 1020, 100, 50}, {110, 915, 200, 100}, {110, 890, 50, 20}}},
      {"heights shared", TextAnchor::UpperLeft, false, true, false, true,
       {{110, 1070 - shared, 100, shared},
        {110, 1070 - 2 * shared - 5, 200, shared},
        {110, 140, 50, shared}}},
      {"spare height as rooms, top of each", TextAnchor::UpperLeft, false, false, false, true,
       {{110, 1020, 100, 50}, {110, 665, 200, 100}, {110, 390, 50, 20}}},
      {"spare height as rooms, middle of each", TextAnchor::MiddleLeft, false, false, false, true,
       {{110, 895, 100, 50}, {110, 540, 200, 100}, {110, 265, 50, 20}}},
  };
  for (const LayoutCase& c : cases) {
    // The cases share one group, so every setting that varies is written again for each of them.
    group->SetChildAlignment(c.alignment);
    group->SetChildControl(c.controlWidth, c.controlHeight);
    group->SetChildForceExpand(c.expandWidth, c.expandHeight);
    // Sizes are reset, as controlled sizes stick to the children.
    children[0]->SetSizeDelta({100, 50});
    children[1]->SetSizeDelta({200, 100});
    children[2]->SetSizeDelta({50, 20});
    group->LayoutNow();
    ExpectLayout(c.expected, c.name);
  }
}

TEST_F(VerticalLayoutGroupTest, InactiveChildrenAreSkippedAndOrderCanBeReversed) {
  // With expansion off the children pack tightly, so a gap left by the hidden child would show in
  // the positions.
  group->SetChildForceExpand(false, false);
  // The hidden child gives up its height and its spacing as well, so only one gap of 5 remains in
  // the sums below.
  children[1]->sceneObject()->SetActive(false);
  group->LayoutNow();
  ui_test::ExpectRect(children[2]->canvasRect(), {110, 1070 - 50 - 5 - 20, 50, 20}, "closes the gap");

  // The second child is still inactive, so the reversed stack holds just the third child and then
  // the first.
  group->SetReverseArrangement(true);
  group->LayoutNow();
  ui_test::ExpectRect(children[2]->canvasRect(), {110, 1050, 50, 20}, "last child on top");
  ui_test::ExpectRect(children[0]->canvasRect(), {110, 1070 - 20 - 5 - 50, 100, 50}, "first child below");
}

TEST_F(VerticalLayoutGroupTest, LaysOutEveryFrameAfterTheUpdates) {
  group->SetChildForceExpand(false, false);
  // No LayoutNow here: the step itself has to run the layout.
  world.Step();
  // Added between two steps with centred anchors, so it only reaches the expected place if the
  // next step lays the group out again.
  RectTransform* late = ui_test::MakeRect("Late", group->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {0, 0}, {80, 40});
  world.Step();
  // Below the three others: 1070 - 50 - 100 - 20 - 3 * 5 = 885 is its top.
  ui_test::ExpectRect(late->canvasRect(), {110, 845, 80, 40}, "added later");
}

}  // namespace
