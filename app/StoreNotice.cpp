/*
 * Builds a dark red strip with white text on a canvas of its own and switches it on and off. Show
 * makes the objects on the first failing call and keeps only a handle to the root; Show and
 * Visible resolve that handle on each call, so a root that no longer resolves counts as not there
 * and is built again when next needed.
 */
#include "app/StoreNotice.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace app {

namespace {

// Above every canvas of the game.
constexpr int32_t kSortingOrder = 32000;

// Returns the root that Show activates and hides; strip and label hang below it and follow its
// state.
engine::SceneObject* MakeNotice() {
  engine::SceneObject* root = engine::SceneObject::Create("StoreNotice");
  engine::RectTransform::Ensure(*root);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  root->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});

  // A strip across the screen below the money and level bar, over the open floor.
  engine::SceneObject* strip = engine::SceneObject::Create("Strip", root);
  auto* rect = engine::RectTransform::Ensure(*strip);
  // Both anchors share the height 0.81, so the size delta alone sets the height of 150, while the
  // width follows the canvas. The pivot at the top edge lets the strip hang down from that line.
  rect->SetAnchorMin({0, 0.81f});
  rect->SetAnchorMax({1, 0.81f});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({0, 150});
  strip->AddComponent<engine::Image>()->SetColor({0.55f, 0.05f, 0.05f, 0.92f});

  engine::SceneObject* label = engine::SceneObject::Create("Text", strip);
  auto* labelRect = engine::RectTransform::Ensure(*label);
  labelRect->SetAnchorMin({0, 0});
  labelRect->SetAnchorMax({1, 1});
  // Insets the text by 40 at the sides and 10 above and below.
  labelRect->SetOffsetMin({40, 10});
  labelRect->SetOffsetMax({-40, -10});
  auto* text = label->AddComponent<engine::Text>();
  text->SetText(StoreNotice::kText);
  text->SetFontSize(38);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor({1, 1, 1, 1});
  return root;
}

}  // namespace

void StoreNotice::Show(bool failing) {
  auto* root = static_cast<engine::SceneObject*>(engine::ObjectRegistry::Resolve(root_));
  if (!root) {
    // While writing works no objects are made at all.
    if (!failing) return;
    root = MakeNotice();
    root_ = root->Handle();
  }
  // Acts only on a change, so calling this in each frame does not set the same state again.
  if (root->activeSelf() != failing) root->SetActive(failing);
}

bool StoreNotice::Visible() const {
  auto* root = static_cast<engine::SceneObject*>(engine::ObjectRegistry::Resolve(root_));
  return root && root->activeSelf();
}

}  // namespace app
