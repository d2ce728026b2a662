/*
 * Holds argument-free events shared by the whole program as static members, with one sender
 * function for each, all going through a common helper.
 */
#pragma once
// Static gameplay events; nothing in this game raises or listens to them.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"

using BasicDelegate = engine::Event<>;

class GameplayEvents : public engine::Behaviour {
  ENGINE_OBJECT(GameplayEvents, engine::Behaviour)
 public:
  static inline BasicDelegate DummyEvent;
  static inline BasicDelegate LevelComplete;
  static inline BasicDelegate GameOver;
  static inline BasicDelegate RestartedGame;
  static inline BasicDelegate GameStarted;

  static void SendDummyEvent() { Send(DummyEvent); }
  static void SendLevelCompleteEvent() { Send(LevelComplete); }
  static void SendGameOverEvent() { Send(GameOver); }
  static void SendRestartGameEvent() { Send(RestartedGame); }
  static void SendGameStartedEvent() { Send(GameStarted); }

 private:
  // An event without listeners is skipped. It is passed by reference, so the shared static is
  // raised and not a copy.
  static void Send(BasicDelegate& e) {
    if (e.HasListeners()) e.Invoke();
  }
};
