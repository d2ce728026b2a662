#include "src/kit/motion/UtilHelper.hpp"

#include <chrono>

namespace PLGameplay {

void UtilHelper::ReseedFromClock() {
  // Time zones shift by whole minutes, so the millisecond part of local time is that of the system clock.
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  engine::Random::InitState(static_cast<uint32_t>(millis));
}

}  // namespace PLGameplay
