#pragma once
// Anything that competes in the ranking: a name, points and whether it is the
// local (human) player. It joins the ranking when created and leaves it when
// destroyed; only point changes mark the ranking for a re-sort.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.hpp"

namespace PLGameplay {

class RankedPlayer : public engine::Behaviour {
  ENGINE_OBJECT(RankedPlayer, engine::Behaviour)
 public:
  int32_t Points() const { return m_points; }
  const std::string& Name() const { return m_name; }
  bool IsLocalPlayer() const { return m_isLocalPlayer; }

  // Name and flag set, points 0; the ranking is not told.
  void Init(std::string name, bool isLocalPlayer);
  void ChangeName(std::string _name) { m_name = std::move(_name); }
  const std::string& GetName() const { return m_name; }
  // Sums stop at the 32-bit limits.
  void AddPoints(int32_t points);
  void SetPoints(int32_t points);
  // Points 0; the ranking is not told.
  void Reset() { m_points = 0; }

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  int32_t m_points = 0;
  std::string m_name;
  bool m_isLocalPlayer = false;
};

}  // namespace PLGameplay
