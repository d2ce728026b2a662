#pragma once
// A keyframed animation: a length in seconds, a loop flag, property tracks on objects
// at or below the animated object, and events at times.
//
// Tracks name their target by a path relative to the animated object ("" is the
// object itself, "Body/Head" a grandchild) and a property of AnimatedProperty.hpp.
// Values between keys are interpolated linearly (rotation quaternions along the
// shorter arc, then normalised); before the first key and after the last the end
// values hold. A looping clip repeats every `length` seconds; one that does not loop
// holds its last pose. A clip of length 0 shows its pose at time 0 and is complete
// as soon as it starts.
//
// Events call a method, by name, on every behaviour of the animated object (enabled
// or not, like a message) whose reflected method table lists it; the method takes no
// argument or one of int, bool, float or string, and gets the matching one of the
// event's three arguments. An event nobody hears is logged once per animator.
//
// JSON, resources/<path>.json (the same fields serve clips written inline in a
// controller, see AnimatorController.hpp):
//   {"type": "Engine.AnimationClip", "fields": {
//     "length": 1.0, "loop": false,
//     "tracks": [{"path": "Head", "property": "localScale",
//                 "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}],
//     "events": [{"time": 0.25, "function": "PlaySFX", "int": 2},
//                {"time": 1.0, "function": "AnimationFinished"}]}}
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

struct ClipKeyframe {
  float time = 0;
  std::vector<float> value;
  void Reflect(ReflectVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
  }
};

struct ClipTrackData {
  std::string path;
  std::string property;
  std::vector<ClipKeyframe> keys;
  void Reflect(ReflectVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("keys", keys);
  }
};

struct ClipEventData {
  float time = 0;
  std::string function;
  int32_t intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;
  void Reflect(ReflectVisitor& v) {
    v.Field("time", time);
    v.Field("function", function);
    v.Field("int", intArgument);
    v.Field("float", floatArgument);
    v.Field("string", stringArgument);
  }
};

// The authored fields of a clip.
struct ClipContent {
  float length = 0;
  bool loop = false;
  std::vector<ClipTrackData> tracks;
  std::vector<ClipEventData> events;
  void Reflect(ReflectVisitor& v) {
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("tracks", tracks);
    v.Field("events", events);
  }
};

class AnimationClip : public Asset {
  ENGINE_OBJECT(AnimationClip, Asset)
 public:
  // Track values in one flat array: key i holds values[i * width .. i * width + width).
  struct Track {
    std::string path;
    std::string property;
    // AnimatorStringToHash of path and of property, so tracks of different targets
    // are told apart without comparing the names.
    int32_t pathHash = 0;
    int32_t propertyHash = 0;
    int32_t width = 0;
    std::vector<float> times;
    std::vector<float> values;
    // The same keys four floats apart, the floats past the width at 0, for callers
    // that work on whole four-float values.
    std::vector<float> wideValues;
    // Every key holds the same bits and none holds -0, so between keys a plain
    // interpolation gives the key itself (a normalised rotation may not).
    bool sameKeys = false;
  };
  struct Event {
    float time = 0;
    std::string function;
    // Built once, so firing an event allocates nothing.
    MethodArgument argument;
  };
  // Events of one step beyond this many loops are dropped (a huge manual step).
  static constexpr int64_t kMaxLoopsPerStep = 64;

  AnimationClip() = default;
  // A clip made in code.
  static std::shared_ptr<AnimationClip> Make(float length, bool loop);

  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<Event>& events() const { return events_; }
  // Grows each time the tracks or events are rebuilt, so holders of track indices
  // know to look again.
  uint32_t revision() const { return revision_; }

  // Authoring in code; each logs and returns false when the input is bad, leaving
  // the clip as it was.
  bool SetLength(float length);
  void SetLoop(bool loop);
  bool AddTrack(std::string path, std::string property, std::vector<ClipKeyframe> keys);
  bool AddEvent(float time, std::string function, int32_t intArgument = 0, float floatArgument = 0,
                std::string stringArgument = {});

  // Replaces the whole content; false with `error` set when it is inconsistent (the
  // clip then keeps its previous content).
  bool SetContent(ClipContent content, std::string* error);
  const ClipContent& content() const { return content_; }

  // Clip time shown at `stateTime` seconds since the start: wrapped when looping,
  // held at the ends otherwise.
  float LocalTime(double stateTime) const;
  // The same, for a caller whose time moves on a little each step: `loops` keeps
  // the number of whole loops passed at the last call, which usually still holds,
  // so the wrap needs no division (the result is the same).
  float LocalTime(double stateTime, double& loops) const;
  // Value of a track at a clip time; `out` takes the track's width in floats.
  void Sample(std::size_t track, float localTime, bool rotation, float* out) const;
  // The same value four floats wide (the floats past the width at 0), for a caller
  // whose time mostly moves forward: `segment` keeps the key after the time at the
  // last call (0 when not known yet), and the search starts there and at the key
  // after it. A key of wideValues when the time lies on or past an end, else
  // `scratch`, filled.
  const float* SampleWide(std::size_t track, float localTime, bool rotation, uint32_t& segment,
                          float* scratch) const;

  // Calls `fire(event)` for each event whose time lies in (from, to] of state time
  // (also at `from` itself when `includeFrom`), repeating per loop for looping clips,
  // in time order. Stops at once, touching nothing more, when `fire` returns false.
  template <class F>
  bool ForEachEventBetween(double from, double to, bool includeFrom, F&& fire) const;

  void Reflect(ReflectVisitor& v) override { content_.Reflect(v); }
  bool OnLoaded(std::string* error) override;

 private:
  static bool Validate(const ClipContent& content, std::string* error);
  void Compile();
  void SampleSegment(const Track& track, std::size_t next, float localTime, bool rotation, float* out) const;
  static std::size_t NextKey(const Track& track, float localTime, uint32_t& segment);

  ClipContent content_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<Track> tracks_;
  std::vector<Event> events_;
  uint32_t revision_ = 0;
};

template <class F>
bool AnimationClip::ForEachEventBetween(double from, double to, bool includeFrom, F&& fire) const {
  auto inside = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  const std::size_t count = events_.size();
  if (count == 0 || to < from) return true;
  if (!loop_ || length_ <= 0) {
    for (std::size_t i = 0; i < count; ++i)
      if (inside(events_[i].time) && !fire(events_[i])) return false;
    return true;
  }
  const double length = length_;
  auto last = static_cast<int64_t>(std::floor(to / length));
  auto first = static_cast<int64_t>(std::floor(from / length));
  if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
  for (int64_t loop = first; loop <= last; ++loop)
    for (std::size_t i = 0; i < count; ++i)
      if (inside(static_cast<double>(loop) * length + events_[i].time) && !fire(events_[i])) return false;
  return true;
}

}  // namespace engine
