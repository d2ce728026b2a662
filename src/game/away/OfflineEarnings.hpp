#pragma once
// Keeps the hospital earning while the game is closed. While the game runs it
// measures the idle income rate (what cured patients pay per second when nobody
// taps) and keeps a wall-clock mark of when it last ran; both are written in every
// frame that writes anything else to the settings store, and at least every
// `m_markInterval` seconds. On start-up and on every resume it settles the time
// away (AwaySettlement): the payment goes into the bank in the same frame as the
// new mark, so the frame's one commit stores both or neither, and a kill at any
// moment neither pays twice nor loses the payment. Time away gives no experience.
// The meter ignores each run's start, until the first patient pays: an empty
// hospital filling up says nothing about its rate. When rooms open, the measure
// is scaled by the new room count at once: a new room's patients take a while to
// come out, and the window would otherwise lag behind for a minute.
#include <cstddef>
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "src/game/away/AwaySettlement.hpp"
#include "src/game/away/IdleIncomeMeter.hpp"

class AwayPopUp;

class OfflineEarnings : public engine::Behaviour {
  ENGINE_OBJECT(OfflineEarnings, engine::Behaviour)
 public:
  // The settings-store keys: the mark (milliseconds since 1970 as 64-bit text) and
  // the idle income rate (money per second, a float).
  static constexpr const char* KEY_MARK = "away_mark";
  static constexpr const char* KEY_RATE = "away_rate";

  // After every settlement that paid: the amount and the seconds paid for.
  static inline engine::Event<int64_t, double> Paid;

  // Moves the stored mark to `seconds` before now, as if the game had been closed
  // that long (headless runs measure the payment with it).
  static void MoveMarkBack(double seconds);

  // Money per second of a hospital nobody taps, as measured so far.
  double IdleRate() const;
  const AwaySettlement& LastSettlement() const { return m_last; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void OnPatientPaid();
  // Once a second: when rooms opened, the meter's past is scaled to the new count.
  void FollowRooms();
  void Settle();
  void WriteMark(int64_t nowMillis);
  void ShowPopUp(const AwaySettlement& settlement);
  // What one idle speed-second of cures pays at the current price and speed levels.
  double MoneyPerIdleSecondPerRatio() const;

  float m_minAwaySeconds = 60.0f;
  float m_capSeconds = 7200.0f;
  float m_rateWindowSeconds = 60.0f;
  float m_markInterval = 10.0f;
  engine::Ref<AwayPopUp> m_popUp;

  IdleIncomeMeter m_meter;
  AwaySettlement m_last;
  bool m_paused = false;
  // The hospital fills up after every start: the meter counts from the first payment on.
  bool m_flowing = false;
  std::size_t m_rooms = 0;
  float m_sinceRoomCheck = 0;
  int64_t m_lastMarkMillis = 0;
};
