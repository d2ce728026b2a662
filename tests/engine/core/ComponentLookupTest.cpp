// Component lookups answer from the engine's type tree where they can; they must
// find exactly what dynamic_cast finds, including classes that did not declare
// their own engine type and plain C++ interfaces.
#include <gtest/gtest.h>

#include <vector>

#include "Recorder.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using core_tests::Recorder;
using engine::SceneObject;

// A subclass that did not declare its own engine type: it reports Recorder's.
class QuietRecorder : public Recorder {};

struct Marker {
  virtual ~Marker() = default;
};

class MarkedBehaviour : public engine::Behaviour, public Marker {
  ENGINE_OBJECT(MarkedBehaviour, engine::Behaviour)
};
ENGINE_REGISTER(MarkedBehaviour, "Tests.MarkedBehaviour")

// A component that is not a behaviour.
class PlainPart : public engine::Component {
  ENGINE_OBJECT(PlainPart, engine::Component)
};
ENGINE_REGISTER(PlainPart, "Tests.PlainPart")

// Every component of the object (the transform first) that dynamic_cast takes for a T.
template <class T>
std::vector<T*> ByRtti(const SceneObject& object) {
  std::vector<T*> found;
  if (auto* t = dynamic_cast<T*>(object.transform())) found.push_back(t);
  for (const auto& c : object.components())
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  return found;
}

template <class T>
void ExpectSameAsRtti(const SceneObject& object) {
  const std::vector<T*> expected = ByRtti<T>(object);
  EXPECT_EQ(object.GetComponent<T>(), expected.empty() ? nullptr : expected.front()) << object.name();
  std::vector<T*> all;
  object.GetComponents<T>(all);
  EXPECT_EQ(all, expected) << object.name();
}

TEST(ComponentLookup, FindsWhatRttiFinds) {
  testing_support::TestWorld world;
  SceneObject* plain = SceneObject::Create("plain");
  SceneObject* recorded = SceneObject::Create("recorded");
  recorded->AddComponent<Recorder>();
  SceneObject* quiet = SceneObject::Create("quiet");
  quiet->AddComponent<MarkedBehaviour>();
  quiet->AddComponent<QuietRecorder>();
  quiet->AddComponent<Recorder>();
  quiet->AddComponent<PlainPart>();

  for (const SceneObject* object : {plain, recorded, quiet}) {
    ExpectSameAsRtti<engine::Component>(*object);
    ExpectSameAsRtti<engine::Transform>(*object);
    ExpectSameAsRtti<engine::Behaviour>(*object);
    ExpectSameAsRtti<Recorder>(*object);
    ExpectSameAsRtti<QuietRecorder>(*object);
    ExpectSameAsRtti<MarkedBehaviour>(*object);
    ExpectSameAsRtti<Marker>(*object);
    ExpectSameAsRtti<PlainPart>(*object);
    for (const auto& c : object->components())
      EXPECT_EQ(engine::AsBehaviour(c.get()), dynamic_cast<engine::Behaviour*>(c.get())) << object->name();
  }
  // The lookups above mean something: the subclass and the interface are found.
  EXPECT_NE(quiet->GetComponent<QuietRecorder>(), nullptr);
  EXPECT_NE(quiet->GetComponent<Marker>(), nullptr);
}

}  // namespace
