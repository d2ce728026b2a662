/*
 * Awake starts the intro, and the callback passed with it destroys the pop-up's object; Config
 * writes the reward text and does not depend on the animation.
 */
#include "src/game/hud/xpbar/LevelUpPopUp.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "src/framework/core/format/NumberFormat.hpp"

ENGINE_REGISTER(LevelUpPopUp, "LevelUpPopUp")

void LevelUpPopUp::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_anim", m_anim);
  v.Field("m_money", m_money);
}

void LevelUpPopUp::Awake() {
  PLCore::UI::UIAnimator* anim = m_anim.get();
  // Without an animator no callback is ever set, so the pop-up does not remove itself.
  if (!anim) {
    engine::Log::Error("LevelUpPopUp", "m_anim is not set on '{}'", sceneObject()->Path());
    return;
  }
  // The animator may outlive this object; the handle tells whether there is still something to remove.
  engine::Ref<engine::SceneObject> self(sceneObject());
  anim->PlayAnimation(std::string(ANIM_LEVELUPINTRO), [self] {
    if (engine::SceneObject* popUp = self.get()) engine::World::Current()->Destroy(popUp);
  });
}

void LevelUpPopUp::Config(int32_t amount) {
  engine::Text* money = m_money.get();
  // A missing label costs only the text: the intro and the removal still run.
  if (!money) {
    engine::Log::Error("LevelUpPopUp", "m_money is not set on '{}'", sceneObject()->Path());
    return;
  }
  money->SetText("+ $" + PLCore::Format::Integer(amount));
}
