#pragma once
// Sets up the UI (the root canvas and the gameplay screen) and grants the starting
// money once per installation.
#include <cstdint>

#include "engine/ui/Canvas.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"

class GameManager : public PLCore::Utils::MonoSingleton<GameManager> {
  ENGINE_OBJECT(GameManager, PLCore::Utils::MonoSingleton<GameManager>)
 public:
  static constexpr const char* GIVEN_MONEY = "given_money";

  void Reflect(engine::ReflectVisitor& v) override;
  void Init() override;
  void Start() override;

  int64_t StartingMoney() const { return m_startingMoney; }

 private:
  engine::Ref<engine::Canvas> m_canvas;
  int64_t m_startingMoney = 0;
};
