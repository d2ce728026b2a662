#pragma once
// The balance behind a fixed prefix, rewritten in one jump on every change of the
// bank's money (from the broadcast's value, not a new read of the bank).
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

class BankDisplay : public engine::Behaviour {
  ENGINE_OBJECT(BankDisplay, engine::Behaviour)
 public:
  void HandleMoneyChanged(int64_t money);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void Show(int64_t money);

  engine::Ref<engine::Text> m_bankDisplay;
  std::string m_prefix;
};
