#include "src/game/hospital/Patient.hpp"

#include <algorithm>
#include <utility>

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "src/game/hospital/HospitalRoster.hpp"
#include "src/game/hospital/SpeedFactor.hpp"
#include "src/kit/motion/Facing.hpp"

ENGINE_REGISTER(Patient, "Patient")

namespace {

// How one ailment shows: its ill state, its cure, and the layer its look lives on.
struct AilmentLook {
  std::string_view illState;
  int32_t illLayer = 0;
  std::string_view cure;
  // The empty state that ends the look, and its layer.
  std::string_view curedState;
  int32_t curedLayer = 0;
};

AilmentLook LookOf(Patient::Specialty ailment) {
  switch (ailment) {
    case Patient::Specialty::BIG_HEAD:
      return {Patient::ANIM_CHAR_BIG_HEAD, Patient::BIG_HEAD_ANIM_LAYER, Patient::ANIM_CHAR_BIG_HEAD_CURING,
              Patient::ANIM_CHAR_BIG_HEAD_CURED, Patient::BIG_HEAD_ANIM_LAYER};
    case Patient::Specialty::HULKINGS_DISEASE:
      return {Patient::ANIM_CHAR_HULKINGTONS, Patient::HUlKINGTONS_ANIM_LAYER, Patient::ANIM_CHARACTER_CURE_HULK,
              Patient::ANIM_CHAR_HULKINGTONS_CURED, Patient::HUlKINGTONS_ANIM_LAYER};
    case Patient::Specialty::LOW_POWER:
      return {Patient::ANIM_CHAR_WALK_ILL, Patient::IDLE_ANIM_LAYER, Patient::ANIM_CHAR_LOW_POWER_CURE,
              Patient::ANIM_CHAR_HULKINGTONS_CURED, Patient::HUlKINGTONS_ANIM_LAYER};
  }
  // An ailment outside the enum has no look: the empty state on the base layer.
  return {};
}

}  // namespace

void Patient::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_ailment", m_ailment);
  v.Field("m_anim", m_anim, engine::Required);
  v.Field("m_moneyVFX", m_moneyVFX);
  v.Field("m_vfx", m_vfx);
  v.Method("ConfigIllState", &Patient::ConfigIllState);
  v.Method("ConfigCuredState", &Patient::ConfigCuredState);
  v.Method("HandleCureFinished", &Patient::HandleCureFinished);
  v.Method("PlayVFX", &Patient::PlayVFX);
  v.Method("HandleExit", &Patient::HandleExit);
  v.Method("PlayWalk", &Patient::PlayWalk);
  v.Method("PlayIdle", &Patient::PlayIdle);
}

// ---- set-up -----------------------------------------------------------------------

void Patient::Start() {
  m_mesh = sceneObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  // material() is this renderer's own copy, so each patient is coloured separately.
  if (engine::SkinnedMeshRenderer* mesh = m_mesh.get()) mesh->material()->SetColor(HospitalRoster::ColourOf(m_ailment));

  std::vector<engine::ParticleSystem*> effects;
  sceneObject()->GetComponents<engine::ParticleSystem>(effects);
  m_vfx.assign(effects.begin(), effects.end());
}

void Patient::Config(Specialty specialty) {
  m_ailment = specialty;
  ConfigIllState();
}

void Patient::ConfigIllState() {
  const AilmentLook look = LookOf(m_ailment);
  PlayOnLayer(look.illState, look.illLayer);
}

// ---- every frame --------------------------------------------------------------------

void Patient::Update() {
  // One read per frame: nothing a patient does in its update changes the factor.
  const float speed = HospitalSpeedFactor();
  if (m_inQueue) {
    MoveUpQueue(speed);
  } else if (m_spline) {
    MoveAlongSpline(speed);
  }
  if (m_dieWhenFinished && m_splineDelta >= END_OF_SPLINE) HandleExit();
  // Looked up once for the walk or idle request and the speed: a request makes no
  // object come or go.
  PLCore::UI::UIAnimator* anim = m_anim.get();
  engine::Animator* machine = anim ? anim->GetAnimator() : nullptr;
  // Once the cure has started, its animations own the base layer.
  if (!m_curing && machine) {
    if (m_moving) {
      PlayWalkOn(*machine);
    } else {
      PlayIdleOn(*machine);
    }
  }
  FollowSpeed(machine, speed);
}

void Patient::FollowSpeed(engine::Animator* machine, float speed) {
  // What UIAnimator::SetAnimatorSpeed does, on the state machine already looked up.
  if (machine) machine->SetSpeed(speed);
  for (const engine::Ref<engine::ParticleSystem>& effect : m_vfx)
    if (engine::ParticleSystem* system = effect.get()) system->SetSimulationSpeed(speed);
}

void Patient::MoveUpQueue(float speed) {
  engine::Transform* self = transform();
  const engine::Vec3 local = self->localPosition();
  // The line bends: first sideways onto the queue's axis, then forward along it.
  const engine::Vec3 dir = local.x >= 0 ? -engine::Vec3::Right() : engine::Vec3::Forward();
  const float dt = engine::Time::deltaTime();

  if (local.z < 0 && MayStepInQueue(dir)) {
    PlaceAt(*self, self->position() + dir * speed * dt);
    m_moving = true;
  } else {
    m_moving = false;
  }
  if (self->localPosition().z > 0) self->SetLocalPosition(engine::Vec3::Zero());

  // Worked out without refreshing the transform: a step has just marked it, and the
  // turn below need not mark it again.
  const engine::Vec3 forward = self->WorkOutRotation() * engine::Vec3::Forward();
  const engine::Vec3 facing = engine::Vec3::Lerp(forward, dir, dt * 10.0f);
  // Turning straight round passes through zero, which has no direction to face.
  if (facing.SqrMagnitude() > 1e-10f) Face(facing);
}

bool Patient::MayStepInQueue(engine::Vec3 dir) const {
  engine::RaycastHit hit;
  // Anything further than the larger gap lets the patient step whatever it is, so the
  // ray need not look beyond it (the nearest hit up to there is the same either way).
  constexpr float kFarthestGap = std::max(QUEUE_DISTANCE, MOVING_QUEUE_DISTANCE);
  // Only bodies block the line: a trigger volume (the exit, a door sensor) must not hide the patient ahead.
  if (!engine::Physics::Raycast(transform()->position(), dir, kFarthestGap, &hit, engine::Physics::kAllLayers,
                                engine::QueryTriggers::Ignore))
    return true;
  const Patient* ahead = PatientOf(hit);
  if (!ahead) return true;
  // A patient that left the line and lost its path (its hospital was replaced while
  // it walked) stands where it was for good; it must not block the line behind it.
  if (!ahead->queuing() && !ahead->spline()) return true;
  return ahead->moving() ? hit.distance > MOVING_QUEUE_DISTANCE : hit.distance > QUEUE_DISTANCE;
}

const Patient* Patient::PatientOf(const engine::RaycastHit& hit) const {
  engine::Collider* collider = hit.collider.get();
  if (!collider) return nullptr;
  const engine::SceneObject* object = collider->sceneObject();
  if (hit.collider.Handle() == m_aheadCollider && object->componentsVersion() == m_aheadComponents) return m_ahead;
  m_aheadCollider = hit.collider.Handle();
  m_aheadComponents = object->componentsVersion();
  m_ahead = object->GetComponent<Patient>();
  return m_ahead;
}

void Patient::MoveAlongSpline(float speed) {
  PLGameplay::Spline* spline = m_spline.get();
  engine::Transform* self = transform();
  m_splinePos += speed * engine::Time::deltaTime();
  const float length = spline->GetLengthApproximately(0, 1, SPLINE_LENGTH_ACCURACY);
  // A path of no length is walked the moment it is given.
  m_splineDelta = length > 0 ? std::min(1.0f, m_splinePos / length) : 1.0f;
  if (!m_curingHulk) PlaceAt(*self, spline->GetPoint(m_splineDelta));
  m_moving = m_splineDelta < END_OF_SPLINE;

  // The transform was just moved; working its world position out here, as its refresh
  // would, leaves it stale, so the turn below marks nothing again and the world pose is
  // computed once, by whoever asks for it next. Below a parent chain at the origin (the
  // queue's) that is the local position plus zero.
  const engine::Transform* parent = self->parent();
  const engine::Vec3 position =
      parent ? m_parentChain.TransformPoint(*parent, self->localPosition()) : self->WorkOutPosition();
  const engine::Vec3 heading = (position - m_prevPosition).Normalized();
  if (heading.SqrMagnitude() > 0) Face(heading);
  m_prevPosition = position;
}

void Patient::PlaceAt(engine::Transform& self, engine::Vec3 world) {
  if (const engine::Transform* parent = self.parent())
    self.SetLocalPosition(m_parentChain.InverseTransformPoint(*parent, world));
  else
    self.SetPosition(world);
}

void Patient::Face(engine::Vec3 direction) {
  // A patient standing in line faces the same way frame after frame: the rotation for
  // the last direction is kept and reused while the direction stays the same to the bit.
  if (!m_facing.valid || !engine::SameBits(direction, m_facing.direction))
    m_facing = {true, direction, PLGameplay::FacingRotation(direction)};
  engine::Transform* self = transform();
  const engine::Transform* parent = self->parent();
  const engine::Quat parentRotation = parent ? parent->rotation() : engine::Quat::Identity();
  // The same rotation under a parent turned the same way makes the same local rotation
  // as last time: while that one is still in place, writing it again changes nothing.
  if (m_facing.written && m_facing.parent == parent && engine::SameBits(parentRotation, m_facing.parentRotation) &&
      engine::SameBits(self->localRotation(), m_facing.local))
    return;
  self->SetRotation(m_facing.rotation);
  m_facing.written = true;
  m_facing.parent = parent;
  m_facing.parentRotation = parentRotation;
  m_facing.local = self->localRotation();
}

// ---- paths and the cure -------------------------------------------------------------

void Patient::GiveSpline(PLGameplay::Spline* spline, bool dieWhenFinished) {
  m_splinePos = 0;
  m_splineDelta = 0;
  m_spline = spline;
  m_dieWhenFinished = dieWhenFinished;
}

void Patient::PlayCure(engine::Vec3 chamberPos) {
  m_curing = true;
  if (m_ailment == Specialty::HULKINGS_DISEASE) {
    m_curingHulk = true;
    engine::Ref<Patient> self(this);
    StartRoutine(MoveFromTo(engine::Ref<engine::Transform>(transform()), transform()->position(), chamberPos,
                            CHAMBER_MOVE_SPEED, [self] {
                              if (Patient* patient = self.get()) patient->PlayCure();
                            }));
    return;
  }
  PlayCure();
}

void Patient::PlayCure() {
  if (PLCore::UI::UIAnimator* anim = m_anim.get()) {
    engine::Ref<Patient> self(this);
    anim->PlayAnimation(GetCure(), [self] {
      if (Patient* patient = self.get()) patient->HandleCureFinished();
    });
  }
  if (m_ailment == Specialty::BIG_HEAD) PlayOnLayer(ANIM_CHAR_BIG_HEAD_CURED, BIG_HEAD_ANIM_LAYER);
  if (m_ailment == Specialty::LOW_POWER) PlayOnLayer(ANIM_CHAR_HULKINGTONS_CURED, HUlKINGTONS_ANIM_LAYER);
}

std::string Patient::GetCure() const { return std::string(LookOf(m_ailment).cure); }

void Patient::HandleCureFinished() {
  // From the next frame the path places the hulk again.
  if (m_ailment == Specialty::HULKINGS_DISEASE) m_curingHulk = false;
  m_imCured = true;
}

void Patient::ConfigCuredState() {
  const AilmentLook look = LookOf(m_ailment);
  PlayOnLayer(look.curedState, look.curedLayer);
  PlayOnLayer(ANIM_CHAR_WALK_HEALED, IDLE_ANIM_LAYER);
}

engine::Routine Patient::MoveFromTo(engine::Ref<engine::Transform> objectToMove, engine::Vec3 a, engine::Vec3 b,
                                    float speed, std::function<void()> callBack) {
  // The step is fixed by the frame time of the first frame.
  const float step = speed / engine::Vec3::Distance(a, b) * engine::Time::deltaTime();
  float t = 0;
  do {
    t += step;
    if (engine::Transform* moved = objectToMove.get()) moved->SetPosition(engine::Vec3::Lerp(a, b, t));
    co_await engine::NextFrame{};
  } while (t <= 1);
  if (engine::Transform* moved = objectToMove.get()) moved->SetPosition(b);
  if (callBack) callBack();
}

// ---- looks and the way out ------------------------------------------------------------

void Patient::PlayVFX() {
  if (engine::SceneObject* vfx = m_moneyVFX.get()) vfx->SetActive(true);
}

void Patient::HandleExit() {
  if (engine::World* world = sceneObject()->world()) world->Destroy(sceneObject());
}

void Patient::PlayWalk() {
  if (engine::Animator* animator = StateMachine()) PlayWalkOn(*animator);
}

void Patient::PlayIdle() {
  if (engine::Animator* animator = StateMachine()) PlayIdleOn(*animator);
}

// Asked for every frame, so their names are hashed once, here.
void Patient::PlayWalkOn(engine::Animator& animator) {
  constexpr int32_t kHash = engine::AnimatorStringToHash(ANIM_CHAR_WALK_ILL);
  animator.PlayHashed(kHash, ANIM_CHAR_WALK_ILL, IDLE_ANIM_LAYER);
}

void Patient::PlayIdleOn(engine::Animator& animator) {
  constexpr int32_t kHash = engine::AnimatorStringToHash(ANIM_CHAR_IDLE_ILL);
  animator.PlayHashed(kHash, ANIM_CHAR_IDLE_ILL, IDLE_ANIM_LAYER);
}

engine::Animator* Patient::StateMachine() const {
  PLCore::UI::UIAnimator* anim = m_anim.get();
  return anim ? anim->GetAnimator() : nullptr;
}

void Patient::PlayOnLayer(std::string_view state, int32_t layer) {
  // No state machine has a state without a name: nothing would change.
  if (state.empty()) return;
  if (engine::Animator* animator = StateMachine()) animator->Play(state, layer);
}
