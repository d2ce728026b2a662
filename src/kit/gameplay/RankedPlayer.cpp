/*
 * Joins the static ranking list in Awake and leaves it in OnDestroy. A point change only sets a
 * flag through ScoreChanged; the sorting waits for the ranking's LateUpdate, so many changes in
 * one frame cost one sort.
 */
#include "src/kit/gameplay/RankedPlayer.hpp"

#include "src/kit/bank/SaturatingMath.hpp"
#include "src/kit/gameplay/Ranking.hpp"

namespace PLGameplay {

ENGINE_REGISTER(RankedPlayer, "PLGameplay.RankedPlayer")

void RankedPlayer::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_points", m_points);
  v.Field("m_name", m_name);
  v.Field("m_isLocalPlayer", m_isLocalPlayer);
}

void RankedPlayer::Init(std::string name, bool isLocalPlayer) {
  m_name = std::move(name);
  m_isLocalPlayer = isLocalPlayer;
  m_points = 0;
}

void RankedPlayer::AddPoints(int32_t points) {
  m_points = SaturatingAdd(m_points, points);
  Ranking::ScoreChanged();
}

void RankedPlayer::SetPoints(int32_t points) {
  m_points = points;
  Ranking::ScoreChanged();
}

void RankedPlayer::Awake() { Ranking::RegisterElement(this); }

// The list holds raw pointers, so a destroyed player left in it would be read at the next sort.
void RankedPlayer::OnDestroy() { Ranking::DeregisterElement(this); }

}  // namespace PLGameplay
