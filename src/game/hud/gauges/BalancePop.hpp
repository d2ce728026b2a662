#pragma once
// A short swell of the balance when money arrives: the target grows to m_peakScale and
// settles back to its size over m_duration seconds (half a sine). Only a rise of the
// balance pops; spending shows on the button that was pressed. Money that arrives while
// the swell is settling picks it up again from the same size, so frequent payments
// keep it lively without a jump.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"

class BalancePop : public engine::Behaviour {
  ENGINE_OBJECT(BalancePop, engine::Behaviour)
 public:
  void HandleMoneyChanged(int64_t money);
  // The target's scale factor now (1 when at rest).
  float scale() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void Apply();

  engine::Ref<engine::SceneObject> m_target;
  float m_peakScale = 1.15f;
  float m_duration = 0.3f;

  int64_t m_lastMoney = 0;
  bool m_knowsMoney = false;
  float m_elapsed = -1.0f;  // below 0: at rest
};
