#pragma once
// The notice `play` shows over the game while the settings store cannot write (a full
// disk, say): a strip across the upper part of the screen, made the first time it is
// needed and hidden again once writing works.
#include "engine/core/Object.hpp"

namespace app {

class StoreNotice {
 public:
  static constexpr const char* kText =
      "Your progress cannot be saved right now (is the disk full?). It is saved as soon as there is room.";

  // Shows or hides the notice; call once per frame.
  void Show(bool failing);
  bool Visible() const;

 private:
  engine::ObjectHandle root_;
};

}  // namespace app
