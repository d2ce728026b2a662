/*
 * Deals names from its own copy of the table, because the table is constant and cannot be shuffled
 * in place. The constructor fills the copy and Init shuffles it, so names drawn before Init come
 * in table order.
 */
#include "src/kit/gameplay/RandomAINameManager.hpp"

#include <chrono>

#include "engine/core/Random.hpp"
#include "src/kit/gameplay/RandomAINames.hpp"
#include "src/kit/motion/UtilHelper.hpp"

ENGINE_REGISTER(RandomAINameManager, "RandomAINameManager")

namespace {
// Milliseconds since the device started, truncated to 32 bits like a tick counter.
uint32_t TickCount() {
  auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}
}  // namespace

RandomAINameManager::RandomAINameManager() {
  const auto& table = RandomAINameTable();
  m_nameList.assign(table.begin(), table.end());
}

void RandomAINameManager::Init() {
  engine::Random::InitState(TickCount());
  PLGameplay::UtilHelper::Shuffle(m_nameList);
}

std::string RandomAINameManager::GetRandomName() {
  if (m_nameList.empty()) return {};
  std::string name = m_nameList[static_cast<std::size_t>(m_currentIndex)];
  m_currentIndex += 1;
  // Keeps the index valid for the next call: with 253 names, index 252 is followed by 0.
  if (m_currentIndex >= static_cast<int32_t>(m_nameList.size())) m_currentIndex = 0;
  return name;
}
