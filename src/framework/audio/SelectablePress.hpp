#pragma once
// What the automatic press feedback (selection vibration, click sound) reacts
// to: the primary pointer went down this frame and the UI event system holds a
// selectable control as its selected object.
#include "engine/core/SceneObject.hpp"

namespace PLAudio {

// The selected object when both hold; null otherwise.
engine::SceneObject* SelectablePressedThisFrame();

}  // namespace PLAudio
