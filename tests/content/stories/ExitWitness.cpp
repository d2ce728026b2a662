/*
 * Turns trigger entries into calls of the story's callback, for patients only.
 */
#include "tests/content/stories/ExitWitness.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "src/game/hospital/Patient.hpp"

namespace stories {

ENGINE_REGISTER(ExitWitness, "Tests.ExitWitness")

void ExitWitness::OnTriggerEnter(engine::Collider& other) {
  Patient* patient = other.sceneObject()->GetComponent<Patient>();
  // Other bodies are skipped, and calling an unset std::function would throw.
  if (patient && onPatient) onPatient(*patient);
}

}  // namespace stories
