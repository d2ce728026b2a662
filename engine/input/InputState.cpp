/*
 * Turns pointer events into per-frame button flags and a touch list by keeping one track per
 * pointer id. A frame must run BeginFrame, then Apply for its events, then EndFrame: the first
 * clears the previous frame's edges, the second updates the tracks and primary flags, and the
 * third derives what touches() and primaryHeld() report. Until EndFrame those two still show the
 * previous frame.
 */
#include "engine/input/InputState.hpp"

#include <algorithm>

namespace engine {

InputState::InputState() {
  tracks_.reserve(10);
  touches_.reserve(10);
}

InputState::Track* InputState::Find(int32_t id) {
  for (Track& t : tracks_)
    if (t.id == id) return &t;
  return nullptr;
}

const InputState::Track* InputState::Find(int32_t id) const {
  for (const Track& t : tracks_)
    if (t.id == id) return &t;
  return nullptr;
}

// The returned reference points into tracks_, so it holds only until the next track is added or
// erased.
InputState::Track& InputState::FindOrAdd(int32_t id, Vec2 position) {
  if (Track* t = Find(id)) return *t;
  Track t;
  t.id = id;
  t.position = t.frameStart = position;
  tracks_.push_back(t);
  return tracks_.back();
}

void InputState::BeginFrame() {
  // A released track is kept until here so that EndFrame could report it once as an ended touch.
  std::erase_if(tracks_, [](const Track& t) { return !t.held; });
  for (Track& t : tracks_) {
    t.frameStart = t.position;
    t.began = t.ended = false;
  }
  primaryDown_ = primaryUp_ = false;
}

bool InputState::Apply(PointerEvent& event) {
  Track* track = Find(event.pointerId);
  switch (event.type) {
    case PointerEvent::Type::Press:
      if (track && track->held) {
        // The caller's own event is rewritten, so whoever stores it after this call also sees a
        // move.
        event.type = PointerEvent::Type::Move;
        break;
      }
      track = &FindOrAdd(event.pointerId, event.position);
      // After a release and a new press in one frame, ended is still set and frameStart stays, so
      // the delta spans the whole frame: starting at x 10, released at 20 and pressed again at 50
      // gives 40.
      if (!track->began && !track->ended) track->frameStart = event.position;
      track->held = track->began = true;
      if (event.pointerId == 0) primaryDown_ = true;
      break;
    case PointerEvent::Type::Move:
      // A hovering mouse moves without being down; other pointers only exist while down.
      if (!track || !track->held) {
        if (event.pointerId != 0) return false;
        primaryPosition_ = event.position;
        return true;
      }
      break;
    case PointerEvent::Type::Release:
      if (!track || !track->held) return false;
      track->held = false;
      track->ended = true;
      if (event.pointerId == 0) primaryUp_ = true;
      break;
  }
  track->position = event.position;
  if (event.pointerId == 0) primaryPosition_ = event.position;
  return true;
}

void InputState::EndFrame() {
  touches_.clear();
  for (const Track& t : tracks_) {
    if (!t.held && !t.ended) continue;
    Touch touch;
    touch.fingerId = t.id;
    touch.position = t.position;
    touch.deltaPosition = t.position - t.frameStart;
    touch.beganThisFrame = t.began;
    if (!t.held)
      touch.phase = TouchPhase::Ended;
    else if (t.began)
      touch.phase = TouchPhase::Began;
    else if (t.position != t.frameStart)
      touch.phase = TouchPhase::Moved;
    else
      touch.phase = TouchPhase::Stationary;
    touches_.push_back(touch);
  }
  const Track* primary = Find(0);
  primaryHeld_ = primary && primary->held;
}

// Only writes the events; the tracks stay held until those events go through Apply.
void InputState::ReleaseAll(std::vector<PointerEvent>& out) const {
  for (const Track& t : tracks_)
    if (t.held) out.push_back({PointerEvent::Type::Release, t.id, t.position});
}

bool InputState::PointerPosition(int32_t pointerId, Vec2* position) const {
  const Track* t = Find(pointerId);
  // On failure the caller's position is left unwritten.
  if (!t || (!t->held && !t->ended)) return false;
  *position = t->position;
  return true;
}

}  // namespace engine
