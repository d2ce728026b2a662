#pragma once
// Hands out display names for computer players: the built-in table, shuffled once
// when the singleton initialises, then handed out in turn, starting over after
// the last one.
#include <cstdint>
#include <string>
#include <vector>

#include "src/framework/core/base/MonoSingleton.hpp"

class RandomAINameManager : public PLCore::Utils::MonoSingleton<RandomAINameManager> {
  ENGINE_OBJECT(RandomAINameManager, PLCore::Utils::MonoSingleton<RandomAINameManager>)
 public:
  RandomAINameManager();

  // Seeds the shared random generator from the device's uptime, then shuffles the table.
  void Init() override;
  std::string GetRandomName();

  const std::vector<std::string>& NameList() const { return m_nameList; }

 private:
  int32_t m_currentIndex = 0;
  std::vector<std::string> m_nameList;
};
