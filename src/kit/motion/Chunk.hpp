#pragma once
// A level piece with an end point, and the guides an authoring view draws for it.
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace PLGameplay {

class Chunk : public engine::Behaviour {
  ENGINE_OBJECT(Chunk, engine::Behaviour)

  void Reflect(engine::ReflectVisitor& v) override;

  engine::Vec3 EndPoint() const { return m_endPoint; }
  // Destroys the chunk's object.
  void HandleCleanChunks();

  struct GuideLine {
    engine::Vec3 from, to;
    engine::Color colour;
  };
  struct GuideSphere {
    engine::Vec3 centre;
    float radius;
    engine::Color colour;
  };
  struct Guides {
    std::vector<GuideLine> lines;
    std::vector<GuideSphere> spheres;
  };
  // What an authoring view draws for this chunk; nothing when guides are switched off.
  Guides GetGuides() const;

 private:
  engine::Vec3 m_endPoint{0, 0, 0};
  engine::Vec3 m_helperLinesOffset{0, 0, 0};
  bool m_drawGuides = true;
};

}  // namespace PLGameplay
