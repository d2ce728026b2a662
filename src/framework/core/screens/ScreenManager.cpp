/*
 * Runs the screen stack by cloning a template, changing the stack and then swapping visibility.
 * The overloads that take a name resolve it to a template and hand over to those that take a
 * Screen. Each operation that adds a screen clones first and touches the stack only once the clone
 * exists, so a failure leaves the current screen as it was. Screens that leave are collected in
 * m_screensToDestory, and DoScreenSwap, the last step of every operation, hides, shows and then
 * destroys.
 */
#include "src/framework/core/screens/ScreenManager.hpp"

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"

namespace UI {

ENGINE_REGISTER(ScreenManager, "UI.ScreenManager")

namespace {
constexpr const char* kLogContext = "ScreenManager";
}  // namespace

// Needed before the first push or replace, since CloneScreen refuses to work without a canvas.
// Passing null clears the canvas and the scaler together.
void ScreenManager::SetRootCanvas(engine::Canvas* canvas) {
  m_canvas = canvas;
  m_canvasScaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
}

engine::Vec2 ScreenManager::GetCanvasRefResolution() const {
  const engine::CanvasScaler* scaler = m_canvasScaler.get();
  return scaler ? scaler->referenceResolution() : engine::Vec2{};
}

engine::Vec2 ScreenManager::GetCanvasResolution() const {
  const engine::Canvas* canvas = m_canvas.get();
  const engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
  if (!rect) return {};
  const engine::Rect r = rect->rect();
  return {r.width, r.height};
}

Screen* ScreenManager::GetCurrentScreen() const { return m_screenStack.empty() ? nullptr : m_screenStack.back().get(); }

Screen* ScreenManager::GetScreenModel(const std::string& screenName) const {
  engine::SceneObject* model = engine::Resources::Load(screenName);
  Screen* screen = model ? model->GetComponent<Screen>() : nullptr;
  if (model && !screen) engine::Log::Error(kLogContext, "resource '{}' holds no screen", screenName);
  return screen;
}

// ---- operations -------------------------------------------------------------------

Screen* ScreenManager::PushScreen(const std::string& screenName, bool pushBehind) {
  const Screen* model = GetScreenModel(screenName);
  return model ? PushScreen(model, pushBehind) : nullptr;
}

Screen* ScreenManager::PushScreen(const Screen* screen, bool pushBehind) {
  Screen* clone = CloneScreen(screen);
  if (!clone) return nullptr;
  // Read before the clone goes on the stack, or the clone itself would be taken for the covered
  // screen.
  Screen* prevScreen = GetCurrentScreen();
  m_screenStack.emplace_back(clone);
  // The covered screen stays on the stack and is only hidden, so a later PopScreen can show it
  // again.
  DrawBehind(*clone, pushBehind ? prevScreen : nullptr);
  DoScreenSwap(prevScreen, clone);
  return clone;
}

Screen* ScreenManager::ReplaceScreen(const std::string& screenName, bool pushBehind) {
  const Screen* model = GetScreenModel(screenName);
  return model ? ReplaceScreen(model, pushBehind) : nullptr;
}

Screen* ScreenManager::ReplaceScreen(const Screen* screen, bool pushBehind) {
  Screen* clone = CloneScreen(screen);
  if (!clone) return nullptr;
  // On an empty stack there is nothing to replace: the clone is simply pushed.
  Screen* prevScreen = PopTop();
  // PopTop only dropped the stack's reference. The old screen still exists here, so its sibling
  // index can be read.
  DrawBehind(*clone, pushBehind ? prevScreen : nullptr);
  if (prevScreen) m_screensToDestory.emplace_back(prevScreen);
  m_screenStack.emplace_back(clone);
  DoScreenSwap(prevScreen, clone);
  return clone;
}

Screen* ScreenManager::ReplaceAllScreens(const std::string& screenName) {
  const Screen* model = GetScreenModel(screenName);
  return model ? ReplaceScreenAtStackLevel(model, 0) : nullptr;
}

Screen* ScreenManager::ReplaceAllScreens(const Screen* screen) { return ReplaceScreenAtStackLevel(screen, 0); }

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenName, int32_t stackLevel) {
  if (const Screen* model = GetScreenModel(screenName)) ReplaceScreenAtStackLevel(model, stackLevel);
}

// Pops down to `stackLevel` entries and puts the clone on top. With four screens and level 1,
// three leave, the bottom one stays and the clone becomes the second entry. A level at or above
// the current count pops nothing, which makes this a plain push.
Screen* ScreenManager::ReplaceScreenAtStackLevel(const Screen* screen, int32_t stackLevel) {
  Screen* clone = CloneScreen(screen);
  if (!clone) return nullptr;
  // Only the former top needs hiding in the swap, because the screens below it were hidden when
  // they were covered.
  Screen* prevScreen = GetCurrentScreen();
  // The empty test ends the loop for a negative level, where the count comparison alone would stay
  // true at zero.
  while (GetScreenStackCount() > stackLevel && !m_screenStack.empty())
    m_screensToDestory.emplace_back(PopTop());
  m_screenStack.emplace_back(clone);
  DoScreenSwap(prevScreen, clone);
  return clone;
}

void ScreenManager::PopScreen() {
  // The last screen stays: an empty stack would leave the player without any screen.
  if (m_screenStack.size() <= 1) {
    if (!m_screenStack.empty()) engine::Log::Warning(kLogContext, "not popping the only screen");
    return;
  }
  Screen* prevScreen = PopTop();
  // At least two screens were on the stack, so there is an entry left to uncover.
  Screen* newTop = GetCurrentScreen();
  m_screensToDestory.emplace_back(prevScreen);
  DoScreenSwap(prevScreen, newTop);
}

// ---- steps ---------------------------------------------------------------------

Screen* ScreenManager::CloneScreen(const Screen* screen) const {
  if (!screen) {
    engine::Log::Error(kLogContext, "no screen to clone");
    return nullptr;
  }
  engine::Canvas* canvas = m_canvas.get();
  if (!canvas) {
    engine::Log::Error(kLogContext, "no root canvas for screen '{}'", screen->sceneObject()->name());
    return nullptr;
  }
  // The final false keeps the template's local layout under the canvas.
  return engine::Instantiate(screen, canvas->sceneObject(), false);
}

// Takes the top off the stack without hiding or destroying it. The caller must still queue it in
// m_screensToDestory if it is to go away.
Screen* ScreenManager::PopTop() {
  if (m_screenStack.empty()) return nullptr;
  Screen* top = m_screenStack.back().get();
  m_screenStack.pop_back();
  return top;
}

void ScreenManager::DrawBehind(Screen& clone, Screen* coveredScreen) const {
  if (!coveredScreen) return;
  // Taking over the covered screen's index puts the clone directly before it among the canvas's
  // children. If that screen is at 3 and the clone at 4, they trade places.
  clone.sceneObject()->SetSiblingIndex(coveredScreen->sceneObject()->siblingIndex());
}

// Expects the stack to be in its final state already. Either screen may be null, as on the first
// push, when nothing is covered.
void ScreenManager::DoScreenSwap(Screen* prevScreen, Screen* newScreen) {
  // Hiding takes effect now, whereas destruction waits for the end of the frame; without this a
  // leaving screen would stay visible next to the new one until then.
  if (prevScreen) prevScreen->sceneObject()->SetActive(false);
  if (newScreen) newScreen->sceneObject()->SetActive(true);
  engine::World* world = engine::World::Current();
  for (const engine::Ref<Screen>& leaving : m_screensToDestory)
    if (Screen* screen = leaving.get(); screen && world) world->Destroy(screen->sceneObject());
  // Emptied after each swap so that the next operation does not destroy the same screens again.
  m_screensToDestory.clear();
}

}  // namespace UI
