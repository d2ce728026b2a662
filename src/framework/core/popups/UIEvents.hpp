#pragma once
// The framework's static UI events: a pop-up was shown or closed, with the number of
// pop-ups open afterwards. Each Send* invokes its event only when it has a subscriber.
#include <cstdint>
#include <functional>

#include "engine/core/Event.hpp"

namespace PLCore::Events {

using BasicEvent = std::function<void()>;
using BasicEvent1ArgInt = std::function<void(int32_t)>;

class UIEvents {
 public:
  static inline engine::Event<int32_t> PopUpShown;
  static inline engine::Event<int32_t> PopUpClosed;

  static void SendPopUpShownEvent(int32_t totalActivePopUps);
  static void SendPopUpClosedEvent(int32_t totalActivePopUps);
};

}  // namespace PLCore::Events
