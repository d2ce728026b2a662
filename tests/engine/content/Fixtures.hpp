/*
 * Defines the records, the asset and the behaviours that the content tests load, clone, dump and
 * change by field name. Reflect hands each field to a visitor together with its name, and those
 * operations work through it. Probe nests Step and Beat records and refers to a Tune, while Needy
 * and its Gate records attach needs to their fields. The awakeCalls counters stay out of Reflect,
 * so content can't set them and they show how often Awake ran.
 */
#pragma once
// Small component and asset types with one field of each kind, for content tests.
#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"

namespace content_tests {

enum class Mood : int32_t { CALM = 0, ANGRY = 1, SLEEPY = 2 };

// A record inside a record, with a reference.
struct Beat {
  float length = 0;
  engine::Ref<engine::SceneObject> cue;
  void Reflect(engine::ReflectVisitor& v) {
    v.Field("length", length);
    v.Field("cue", cue);
  }
};

struct Step {
  float at = 0;
  std::vector<Beat> beats;  // before a field of its own record, so copying must come back to it
  std::string what;
  void Reflect(engine::ReflectVisitor& v) {
    v.Field("at", at);
    v.Field("beats", beats);
    v.Field("what", what);
  }
};

class Tune : public engine::Asset {
  ENGINE_OBJECT(Tune, engine::Asset)
 public:
  std::vector<float> notes;
  void Reflect(engine::ReflectVisitor& v) override { v.Field("notes", notes); }
  // Refuses a tune without notes by returning false with a reason. The text is written straight
  // through the pointer, so error must not be null when notes is empty.
  bool OnLoaded(std::string* error) override {
    if (notes.empty()) *error = "a tune needs notes";
    return !notes.empty();
  }
};

class Probe : public engine::Behaviour {
  ENGINE_OBJECT(Probe, engine::Behaviour)
 public:
  bool m_flag = false;
  int32_t m_count = 0;
  int64_t m_money = 0;
  float m_speed = 1;
  std::string m_text;
  engine::Vec3 m_offset;
  engine::Color m_tint;
  Mood m_mood = Mood::CALM;
  engine::Ref<engine::SceneObject> m_target;
  engine::Ref<Probe> m_peer;
  engine::Ref<engine::SceneObject> m_prefab;
  engine::AssetRef<Tune> m_tune;
  std::vector<int32_t> m_list;
  std::vector<engine::Ref<Probe>> m_peers;
  std::vector<Step> m_steps;
  int awakeCalls = 0;
  int lastArgument = 0;

  void Reflect(engine::ReflectVisitor& v) override {
    // Passes the base's own fields to the visitor as well; without this call they would take no
    // part in loading or dumping.
    Super::Reflect(v);
    v.Field("m_flag", m_flag);
    v.Field("m_count", m_count);
    v.Field("m_money", m_money);
    v.Field("m_speed", m_speed);
    v.Field("m_text", m_text);
    v.Field("m_offset", m_offset);
    v.Field("m_tint", m_tint);
    v.Field("m_mood", m_mood);
    v.Field("m_target", m_target);
    v.Field("m_peer", m_peer);
    v.Field("m_prefab", m_prefab);
    v.Field("m_tune", m_tune);
    v.Field("m_list", m_list);
    v.Field("m_peers", m_peers);
    v.Field("m_steps", m_steps);
    // Puts the method in the type's table, where FindMethod("Poke") finds it.
    v.Method("Poke", &Probe::Poke);
  }
  void Awake() override { ++awakeCalls; }
  void Poke(int32_t value) { lastArgument = value; }
};

// A behaviour that declares what it needs of its fields.
struct Gate {
  int32_t width = 1;
  // The default of 1 already meets the need, so only a width set to 0 or less is refused.
  void Reflect(engine::ReflectVisitor& v) { v.Field("width", width, engine::AtLeast(1)); }
};

class Needy : public engine::Behaviour {
  ENGINE_OBJECT(Needy, engine::Behaviour)
 public:
  // This reference and m_order start unset, so a Needy with no fields given breaks exactly these
  // two needs; the defaults of m_cap and m_delay lie within their ranges.
  engine::Ref<engine::SceneObject> m_target;
  std::vector<engine::Ref<engine::SceneObject>> m_order;
  int32_t m_cap = 1;
  float m_delay = 1;
  std::vector<Gate> m_gates;
  engine::Ref<engine::SceneObject> m_prefab;
  int awakeCalls = 0;

  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("m_target", m_target, engine::Required);
    v.Field("m_order", m_order, engine::Required);
    v.Field("m_cap", m_cap, engine::AtLeast(1));
    v.Field("m_delay", m_delay, engine::Between(0, 10));
    v.Field("m_gates", m_gates);
    // Has no need attached, so it may stay unset; a template put here must meet its own needs.
    v.Field("m_prefab", m_prefab);
  }
  void Awake() override { ++awakeCalls; }
};

}  // namespace content_tests
