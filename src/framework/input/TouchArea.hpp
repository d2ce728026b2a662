#pragma once
// A UI element that receives presses and broadcasts every press and release
// through one static event shared by all touch areas. The pointer event data is
// ignored: which finger, where, and how many areas exist make no difference.
// The element needs a raycast-target graphic (an invisible image will do) so the
// event system finds it under the pointer.
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace PLGameplay {

class TouchArea : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  ENGINE_OBJECT(TouchArea, engine::Behaviour)
 public:
  enum class PressType : int32_t { DOWN = 0, UP = 1 };
  using InputEvent = std::function<void(PressType)>;

  // Subscribers remove exactly the handler they added when they are destroyed.
  static inline engine::Event<PressType> Input;
  // Calls every subscriber in subscription order; nothing when there are none.
  static void SendInputEvent(PressType press);

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
};

}  // namespace PLGameplay
