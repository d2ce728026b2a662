#pragma once
// A pop-up that waits for the network: every CHECK_TIME seconds it asks whether the
// device is reachable and closes itself once it is. The back event never closes it.
#include "src/framework/core/popups/PopUpBase.hpp"

namespace PLCore::UI {

class PopUpForceConnection : public PopUpBase {
  ENGINE_OBJECT(PopUpForceConnection, PopUpBase)
 public:
  static constexpr float CHECK_TIME = 1.0f;

  bool AllowHardBackButtonPress() override { return false; }
  void Update() override;

 private:
  float m_timer = CHECK_TIME;
};

}  // namespace PLCore::UI
