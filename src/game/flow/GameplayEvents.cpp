/*
 * Empties the five static gameplay events when the engine resets its static state, so listeners
 * from one run do not carry over into the next.
 */
#include "src/game/flow/GameplayEvents.hpp"

#include "engine/core/StaticState.hpp"

ENGINE_REGISTER(GameplayEvents, "GameplayEvents")

namespace {
// The comma expression makes the registration an initialiser, so it runs during static
// initialisation.
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 GameplayEvents::DummyEvent.Clear();
                                 GameplayEvents::LevelComplete.Clear();
                                 GameplayEvents::GameOver.Clear();
                                 GameplayEvents::RestartedGame.Clear();
                                 GameplayEvents::GameStarted.Clear();
                               }),
                               true);
}  // namespace
