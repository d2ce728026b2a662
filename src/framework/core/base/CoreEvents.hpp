#pragma once
// The framework's application events. Each Send* invokes its event only when it
// has a subscriber.
#include "engine/core/Event.hpp"

namespace PLCore::Events {

class CoreEvents {
 public:
  static inline engine::Event<> SystemBackPressed;
  static inline engine::Event<bool> highPriorityPause;
  static inline engine::Event<bool> lowPriorityPause;
  static inline engine::Event<> highPriorityQuit;
  static inline engine::Event<> lowPriorityQuit;

  static void SendSystemBackPressedEvent();
  static void SendHighPriorityPauseEvent(bool pause);
  static void SendLowPriorityPauseEvent(bool pause);
  static void SendHighPriorityQuitEvent();
  static void SendLowPriorityQuitEvent();
};

}  // namespace PLCore::Events
