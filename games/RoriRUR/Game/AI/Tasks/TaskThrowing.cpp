/*
 * Runs the timed acts in which an AI body takes an object in hand and throws or drops it. Perform
 * starts a clip and the brain's timer; events on that clip then take, light, show or release the
 * object through OnAnimEvent, and the flight is left to the brain's ThrowObject. The grab task has
 * no clip and attaches its object at once. Update watches for a dead thrower and, where a task
 * keeps one, a deadline, while Cancel lets go of what is still held. Flags such as m_Thrown,
 * m_Released, m_Cancelled and m_Dropped guard against letting go twice, since clip events and
 * cancels can come in either order.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"

#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"

CRTTINative<TaskThrowGrenade> TaskThrowGrenade::s_RTTI("TaskThrowGrenade", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskThrowObject> TaskThrowObject::s_RTTI("TaskThrowObject", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskGrabObject> TaskGrabObject::s_RTTI("TaskGrabObject", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskThrowBack> TaskThrowBack::s_RTTI("TaskThrowBack", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskThrowLamp> TaskThrowLamp::s_RTTI("TaskThrowLamp", kClassId, &NoRTTIFields, &Task::s_RTTI);

// A field that takes one of these classes past 256 bytes stops the build here.
static_assert(sizeof(TaskThrowGrenade) <= 256 && sizeof(TaskThrowObject) <= 256 && sizeof(TaskThrowBack) <= 256 &&
                  sizeof(TaskGrabObject) <= 256 &&
                  sizeof(TaskThrowLamp) <= 256,
              "throwing tasks come from the largest task pool");

namespace {

constexpr float kThrowUpdateInterval = 0.1f;
// A clip that never reaches its release gets this long past its own length.
constexpr float kThrowDeadlineMargin = 2.0f;
constexpr int kNoticeDamaged = 116;
constexpr float kDropSpeed = 10.0f;
constexpr float kDropSpread = 20.0f;
constexpr float kLetGoSpeed = 0.1f;
constexpr float kLampMass = 6.0f;
constexpr float kLampPhysicsPair = 300.0f;
constexpr const char* kLampMesh = "lamp_b.msh";
constexpr uint32_t kLampFlags = 0xB9000u;
// A lit stick in flight is seen from across the level.
constexpr float kGrenadeVisibilityRange = 50000.0f;

IControlObject* Placed(IGSObject* object) { return dynamic_cast<IControlObject*>(object); }

// The clip of the slot and the event's clip agree in the key's high half.
bool IsEventOf(const NewAI* body, int animKey, int slot) {
  // Key 0x00120005 shifted right by 16 gives 0x12, which must equal the clip id of the slot.
  // Without a body no event belongs to the task.
  return body && (animKey >> 16) == body->GetSlotAnimId(slot);
}

// A null thrower counts as gone. One without an IDestroyTarget side cannot be seen as destroyed,
// so it is gone only when its reference is empty.
bool IsGone(IGSObject* thrower) {
  if (!thrower) return true;
  const auto* target = dynamic_cast<const IDestroyTarget*>(thrower);
  return target && target->IsDestroyed();
}

// The hand that carries thrown things: the first or the second of the body's.
void AttachToHand(NewAI* body, IGSObject* object, bool second) {
  auto* human = dynamic_cast<NewAIHuman*>(body);
  IControlObject* placed = Placed(object);
  if (!placed || !body) return;
  // The second hand is the left one, the first the right. A body that is not a NewAIHuman gets -1
  // and takes the fallback below.
  const int element = human ? (second ? human->GetLeftHandElement() : human->GetRightHandElement()) : -1;
  // The fallback does not make this body the parent, so later checks that compare GetParent() with
  // the owner treat the object as not in the hand.
  if (element < 0 || !body->AttachChildToMeshElement(placed, element, false)) {
    // A body without hands of its own keeps the object at its side.
    placed->SetWorldPosition(body->GetWorldPosition());
    return;
  }
  placed->SetLocalPosition(vec3());
}

// Objects that are not inventory items are passed by; a null holder clears the mark.
void SetHolder(IGSObject* object, NewAI* holder) {
  if (auto* item = dynamic_cast<InvObject*>(object)) item->SetHolder(holder);
}

void NoPhysics(IGSObject* object) {
  if (auto* control = dynamic_cast<ControlObject*>(object)) control->ChangePhysicsType(0);
}

// Down past the body's side, turned forward or back by up to 20 degrees on
// a stream of the body's own, so a drop moves nothing the race draws.
void DropDown(NewAI* body, IGSObject* object) {
  IControlObject* placed = Placed(object);
  if (!placed) return;
  placed->DetachFromParent();
  vec3 direction(0.0f, -1.0f, 0.0f);
  if (body) {
    // The stream is built anew from the seed at each call, so one seed gives one angle, and
    // without a body the object goes straight down.
    RandomStream stream(body->GetStableSeed());
    const float angle = stream.FloatInRange(-kDropSpread, kDropSpread) * 3.14159265f / 180.0f;
    const vec3 left = body->GetLeftVector();
    // Turns the down vector about the body's left axis. At 20 degrees that is about 0.94 down and
    // 0.34 forward or back, as long as left is level and of unit length.
    direction = direction * std::cos(angle) + Cross(left, direction) * std::sin(angle);
  }
  // Another kind of object is detached and gets no push.
  if (auto* thrown = dynamic_cast<ActorSinglePhysics*>(object)) thrown->ThrowNow(kDropSpeed, direction);
}

// Where the object leaves the hand and where it is sent.
vec3 LetGo(IGSObject* object, IGSObject* target, vec3& targetPosition) {
  IControlObject* placed = Placed(object);
  // Read while the object still hangs on the hand, because callers pass this point to ThrowObject
  // as the start of the flight.
  const vec3 from = placed ? placed->GetWorldPosition() : vec3();
  if (placed) placed->DetachFromParent();
  // With no target left, targetPosition keeps its earlier value and the throw goes to that stored
  // place.
  if (IControlObject* aim = Placed(target)) targetPosition = aim->GetWorldPosition();
  return from;
}

// Shared by the four kinds: the refs a save names, and the aim every
// throw's record starts with (target, its last place, the arc's height).
void WriteRef(ISaveFile& chunk, IGSObject* object) { SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(object)); }
IGSObject* ReadRef(ISaveFile& chunk) { return dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)); }
// ReadAim must mirror this order: reference, position, height.
void WriteAim(ISaveFile& chunk, ISGChunk& out, IGSObject* target, const vec3& at, float height) {
  WriteRef(chunk, target);
  out.WriteVec3(at);
  out.WriteFloat(height);
}
void ReadAim(ISaveFile& chunk, ISGChunk& in, LiveObjectRef<IGSObject>& target, vec3& at, float& height) {
  target = ReadRef(chunk);
  at = in.ReadVec3();
  height = in.ReadFloat();
}

// The body that threw an explosive is its thrower: whoever it lands by
// judges by him whether to flee, shoot it down or throw it back.
void RecordThrower(WeaponExplosive* explosive, NewAI* thrower) {
  if (explosive && thrower) explosive->SetThrowState(thrower, nullptr, thrower, false, -1);
}

}  // namespace

// ---- TaskThrowGrenade ----

WeaponExplosive* TaskThrowGrenade::GetGrenade() const { return dynamic_cast<WeaponExplosive*>(m_Grenade.Get()); }

// The deadline covers a clip whose release event never comes: at brain time 10 with a clip of 3 it
// is 15. A missing body gives length 0, so past the check below m_Owner is known to be set.
void TaskThrowGrenade::Perform() {
  SetUpdateInterval(kThrowUpdateInterval);
  Task::Perform();
  AIController* brain = GetController();
  m_Thrower = m_Owner;
  m_AnimLength = m_Owner ? m_Owner->GetSlotAnimLength(PlayedSlot()) : 0.0f;
  m_Deadline = BrainTime() + m_AnimLength + kThrowDeadlineMargin;
  if (!brain || m_AnimLength <= 0.0f) {
    EndTask();
    return;
  }
  m_Owner->ApplyMotionState();
  m_Owner->PlayAnimByIndex(PlayedSlot(), 1, false, -1, "", 0.0f, true, 1.0f);
  brain->SetTaskTimer(m_AnimLength);
}

// Events of other clips answer false; those of the throwing clip answer true, even the ones the
// switch has no case for.
bool TaskThrowGrenade::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  // The grenade's clip whatever slot plays: the slot only picks the motion.
  if (!IsEventOf(m_Owner, animKey, kAnimSlot)) return false;
  // A throw broken off makes and sends nothing, however far its clip plays.
  if (m_Cancelled) return true;
  switch (event) {
    case throw_events::kTakeFirstHand:
    case throw_events::kTakeSecondHand:
      CreateGrenade(event);
      break;
    case throw_events::kLight:
      LightGrenade();
      break;
    case throw_events::kRelease:
      ReleaseGrenade();
      break;
    default:
      break;
  }
  return true;
}

void TaskThrowGrenade::CreateGrenade(int event) {
  AIController* brain = GetController();
  CRTTI* record = engine::rtti::FindClassByName(kGrenadeClass);
  // While a grenade exists, a second take event makes no other.
  if (!record || !brain || m_Grenade.Get()) return;
  IGSObject* made = brain->CreateObject(record, true, nullptr);
  auto* grenade = dynamic_cast<WeaponExplosive*>(made);
  if (!grenade) {
    // An object of the wrong class has already been created by now, so it is deleted before the
    // task gives up.
    if (made) made->DeleteThis();
    EndTask();
    return;
  }
  SetHolder(grenade, m_Owner);
  // The blast is the thrower's: his side is told who threw it.
  grenade->SetInstigator(m_Owner);
  grenade->ChangePhysicsType(0);
  grenade->EnableRendering(true);
  grenade->SetMeshVisibilityRange(kGrenadeVisibilityRange);
  // The reference and m_Holding are set together: from here on Cancel has something to drop.
  m_Grenade = grenade;
  m_Holding = true;
  AttachToHand(m_Owner, grenade, event == throw_events::kTakeSecondHand);
}

// The brain's fuse wins when it is above 0: a stick with fuse 5 and a brain value of 3 gives 3,
// while a brain value of 0 leaves 5. The result waits in m_Fuse for the release.
void TaskThrowGrenade::LightGrenade() {
  WeaponExplosive* grenade = GetGrenade();
  if (!grenade) return;
  grenade->Ignite();
  m_Fuse = grenade->GetFuseLength();
  if (AIController* brain = GetController(); brain && brain->GetGrenadeFuse() > 0.0f) m_Fuse = brain->GetGrenadeFuse();
}

void TaskThrowGrenade::ReleaseGrenade() {
  WeaponExplosive* grenade = GetGrenade();
  AIController* brain = GetController();
  if (!grenade || !brain) return;
  const vec3 from = LetGo(grenade, m_Target.Get(), m_TargetPosition);
  SetHolder(grenade, nullptr);
  // A stick not lit in the hand is lit now and keeps its own fuse. One already burning has its
  // fuse set anew, so the time it burned in the hand is not taken off the flight.
  if (!grenade->IsBurning()) {
    grenade->Ignite();
  } else {
    grenade->SetFuseTime(brain->GetGrenadeFuse() > 0.0f ? brain->GetGrenadeFuse() : m_Fuse);
  }
  brain->ThrowObject(grenade, from, m_TargetPosition, m_Height);
  RecordThrower(grenade, m_Owner);
  grenade->OnThrown();
  // The grenade is spent here or in Cancel, not in both: with m_Holding cleared below, a later
  // Cancel has nothing to drop or to count.
  brain->UseGrenade();
  m_Thrown = true;
  m_Holding = false;
  m_Grenade = nullptr;
  EndTask();
}

// Watches m_Thrower, the reference taken in Perform. A deadline that passes after the throw also
// goes through Cancel, which by then merely stops and ends the task.
void TaskThrowGrenade::Update() {
  if (BrainTime() > m_Deadline) {
    Cancel(0);
  } else if (m_Thrown) {
    EndTask();
  } else if (IsGone(m_Thrower.Get())) {
    Cancel(0);
  }
}

void TaskThrowGrenade::OnNotice(int notice) {
  // The task timer runs out with the clip and ends nothing: the deadline
  // does. A hit breaks the throw off only for a body that reacts to hits.
  if (notice == kNoticeDamaged && m_Owner && m_Owner->bHitReactionAllowed) Cancel(0);
}

void TaskThrowGrenade::Cancel(int reason) {
  (void)reason;
  // Goes up first and stays up, so clip events that still arrive make and send nothing. Before the
  // take event and after the release m_Holding is false, and the call just stops and ends the
  // task; the same holds for a repeated call.
  m_Cancelled = true;
  AIController* brain = GetController();
  if (WeaponExplosive* grenade = m_Holding ? GetGrenade() : nullptr) {
    // A stick lit in a falling hand goes off where it lands: the others
    // may still throw it back.
    grenade->Ignite();
    DropDown(m_Owner, grenade);
    SetHolder(grenade, nullptr);
    if (brain) {
      brain->UseGrenade();
      brain->SetThrowableObject(grenade);
    }
    // Set for a dropped stick as well, so a further Update ends the task.
    m_Thrown = true;
    m_Holding = false;
    m_Grenade = nullptr;
  }
  Stop();
  EndTask();
}

// Both fall together, which keeps m_Holding true only while there is a grenade to drop.
void TaskThrowGrenade::OnObjectGone(IGSObject* object) {
  if (object && object == m_Grenade.Get()) {
    m_Grenade = nullptr;
    m_Holding = false;
  }
}

// The copy takes the target, the height and the slot. What the running throw has reached, such as
// its grenade, fuse and deadline, stays with this task.
Task* TaskThrowGrenade::Clone() const {
  auto* copy = new TaskThrowGrenade(m_Target.Get(), m_Height);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  copy->m_AnimSlot = m_AnimSlot;
  return copy;
}

// The values carry no names, so Load has to read them in this exact order. The grenade and
// m_Holding are both stored, so a throw saved with the stick in hand can still release or drop it
// after loading.
void TaskThrowGrenade::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    WriteAim(chunk, out, m_Target.Get(), m_TargetPosition, m_Height);
    WriteRef(chunk, m_Grenade.Get());
    out.WriteBool(m_Holding);
    out.WriteBool(m_Thrown);
    out.WriteFloat(m_Reserved);
    out.WriteFloat(m_AnimLength);
    out.WriteBool(m_Cancelled);
    WriteRef(chunk, m_Thrower.Get());
    out.WriteInt(m_AnimSlot);
    out.WriteFloat(m_Deadline);
    out.WriteFloat(m_Fuse);
  });
}

void TaskThrowGrenade::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    ReadAim(chunk, in, m_Target, m_TargetPosition, m_Height);
    m_Grenade = ReadRef(chunk);
    m_Holding = in.ReadBool();
    m_Thrown = in.ReadBool();
    m_Reserved = in.ReadFloat();
    m_AnimLength = in.ReadFloat();
    m_Cancelled = in.ReadBool();
    m_Thrower = ReadRef(chunk);
    m_AnimSlot = in.ReadInt();
    m_Deadline = in.ReadFloat();
    m_Fuse = in.ReadFloat();
  });
}

// ---- TaskThrowObject ----

void TaskThrowObject::Perform() {
  // The object is not attached here: Update and Drop count it as held when its parent is already
  // the owner.
  SetUpdateInterval(kThrowUpdateInterval);
  Task::Perform();
  AIController* brain = GetController();
  if (!brain || !m_Owner) {
    EndTask();
    return;
  }
  m_Owner->ApplyMotionState();
  m_Owner->PlayAnimByIndex(kAnimSlot, 1, false, -1, "", 0.0f, true, 1.0f);
  brain->SetTaskTimer(m_Owner->GetSlotAnimLength(kAnimSlot));
}

bool TaskThrowObject::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  // The one event that matters is kFirst. After a drop it is still answered with true but sends
  // nothing.
  if (!IsEventOf(m_Owner, animKey, kAnimSlot) || event != throw_events::kFirst) return false;
  if (!m_Dropped) Release();
  return true;
}

void TaskThrowObject::Release() {
  IGSObject* object = m_Object.Get();
  AIController* brain = GetController();
  if (!object || !brain) return;
  const vec3 from = LetGo(object, m_Target.Get(), m_TargetPosition);
  brain->ThrowObject(object, from, m_TargetPosition, m_Height);
  // With the reference cleared, the Drop that Stop makes later finds no object and cannot disturb
  // the flight.
  m_Object = nullptr;
}

void TaskThrowObject::Update() {
  IGSObject* object = m_Object.Get();
  IControlObject* placed = Placed(object);
  // A dead owner cancels the task when no object is left or when it still hangs on him; an object
  // with another parent is left alone.
  if (IsGone(m_Owner) && (!object || (placed && placed->GetParent() == m_Owner))) Cancel(0);
}

// Cancel calls this and then Stop, which calls it again; the flag makes the second call return. It
// is set before the checks, so a clip event that comes later releases nothing, even if there was
// nothing to drop.
void TaskThrowObject::Drop() {
  if (m_Dropped) return;
  m_Dropped = true;
  // Only what is still in this body's hand: a thrown object is on its way.
  IControlObject* placed = Placed(m_Object.Get());
  if (!placed || !m_Owner || placed->GetParent() != m_Owner) return;
  placed->DetachFromParent();
  // Falls almost from rest, mostly downward, unlike the faster push DropDown gives.
  if (auto* thrown = dynamic_cast<ActorSinglePhysics*>(m_Object.Get()))
    thrown->ThrowNow(kLetGoSpeed, vec3(0.1f, -0.9f, 0.1f));
}

void TaskThrowObject::Cancel(int reason) {
  (void)reason;
  Drop();
  Stop();
}

void TaskThrowObject::Stop() {
  Task::Stop();
  Drop();
}

void TaskThrowObject::OnObjectGone(IGSObject* object) {
  if (object && object == m_Object.Get()) m_Object = nullptr;
}

// This constructor call passes the target and the object alone, so the height is copied by hand.
Task* TaskThrowObject::Clone() const {
  auto* copy = new TaskThrowObject(m_Target.Get(), m_Object.Get());
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  copy->m_Height = m_Height;
  return copy;
}

// m_Dropped is stored so that a loaded task does not let go a second time.
void TaskThrowObject::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    WriteAim(chunk, out, m_Target.Get(), m_TargetPosition, m_Height);
    WriteRef(chunk, m_Object.Get());
    out.WriteBool(m_Dropped);
  });
}

void TaskThrowObject::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    ReadAim(chunk, in, m_Target, m_TargetPosition, m_Height);
    m_Object = ReadRef(chunk);
    m_Dropped = in.ReadBool();
  });
}

// ---- TaskGrabObject ----

void TaskGrabObject::Perform() {
  SetUpdateInterval(kThrowUpdateInterval);
  Task::Perform();
  AIController* brain = GetController();
  IGSObject* object = m_Object.Get();
  if (!brain || !m_Owner || !object) {
    EndTask();
    return;
  }
  // Physics goes off before the object is hung on the hand; true asks for the left one.
  NoPhysics(object);
  AttachToHand(m_Owner, object, true);
  brain->SetTaskTimer(kThrowUpdateInterval);
}

void TaskGrabObject::Update() {
  IControlObject* placed = Placed(m_Object.Get());
  // Once the object has left this hand, a dead owner is no reason to cancel.
  if (IsGone(m_Owner) && placed && placed->GetParent() == m_Owner) Cancel(0);
}

void TaskGrabObject::Cancel(int reason) {
  (void)reason;
  // The letting go happens once, while Stop runs at each call.
  if (!m_Released) {
    m_Released = true;
    // Only what is still in this body's hand; another may have taken it since.
    IControlObject* placed = Placed(m_Object.Get());
    if (placed && m_Owner && placed->GetParent() == m_Owner) {
      placed->DetachFromParent();
      // Only a lamp gets a push; another object is detached and no more.
      if (auto* lamp = dynamic_cast<Lamp*>(m_Object.Get())) lamp->ThrowNow(kLetGoSpeed, vec3(0.1f, -0.8f, 0.1f));
    }
  }
  Stop();
}

void TaskGrabObject::OnObjectGone(IGSObject* object) {
  if (object && object == m_Object.Get()) m_Object = nullptr;
}

// m_Released goes along, so a copy of a grab already let go does not let go again on Cancel.
Task* TaskGrabObject::Clone() const {
  auto* copy = new TaskGrabObject(m_Object.Get());
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  copy->m_Released = m_Released;
  return copy;
}

void TaskGrabObject::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    WriteRef(chunk, m_Object.Get());
    out.WriteBool(m_Released);
  });
}

void TaskGrabObject::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Object = ReadRef(chunk);
    m_Released = in.ReadBool();
  });
}

// ---- TaskThrowBack ----

void TaskThrowBack::Perform() {
  SetUpdateInterval(kThrowUpdateInterval);
  Task::Perform();
  AIController* brain = GetController();
  m_Thrower = m_Owner;
  IGSObject* object = m_Object.Get();
  const float length = m_Owner ? m_Owner->GetSlotAnimLength(kAnimSlot) : 0.0f;
  m_Deadline = BrainTime() + length + kThrowDeadlineMargin;
  IControlObject* placed = Placed(object);
  // An object with a parent already hangs on something, perhaps another hand, and is not taken. A
  // length above 0 implies an owner, and a placed object implies a non-null one, so both are used
  // below without more tests. The fuse step turns 1.5 left into 2.5.
  if (brain && length > 0.0f && placed && object->IsActiveOnModule() && !placed->GetParent()) {
    // A second more on the fuse buys the time to pick it up. Only a throw
    // that starts buys it: a body that cannot throw it, asked again and
    // again, would keep the stick from ever going off.
    if (auto* explosive = dynamic_cast<WeaponExplosive*>(object))
      explosive->SetFuseTime(explosive->m_TimeToExplosion + 1.0f);
    m_Owner->ApplyMotionState();
    m_Owner->PlayAnimByIndex(kAnimSlot, 1, false, -1, "", 0.0f, true, 1.0f);
    brain->SetTaskTimer(length);
    return;
  }
  Finish();
}

// A refused start, the release and the first Cancel all come through here, so the brain's running
// mark and its thrown object are cleared in each of these cases.
void TaskThrowBack::Finish() {
  if (AIController* brain = GetController()) {
    brain->SetThrowBackRunning(false);
    brain->SetObjectBeingThrown(nullptr);
  }
  EndTask();
}

bool TaskThrowBack::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  if (!IsEventOf(m_Owner, animKey, kAnimSlot)) return false;
  // After a throw or a cancel, events left on the clip are claimed but do nothing.
  if (m_Released) return true;
  if (event == throw_events::kTakeFirstHand) Grab();
  if (event == throw_events::kRelease) ReleaseObject();
  return true;
}

void TaskThrowBack::Grab() {
  IGSObject* object = m_Object.Get();
  // An object that vanished meanwhile leaves the clip playing with an empty hand. The release
  // event then returns early too, and the deadline ends the task.
  if (!object || !m_Owner) return;
  NoPhysics(object);
  AttachToHand(m_Owner, object, m_Owner->GetHandWeapon(0) == nullptr);
  SetHolder(object, m_Owner);
}

void TaskThrowBack::ReleaseObject() {
  IGSObject* object = m_Object.Get();
  AIController* brain = GetController();
  if (!object || !brain) return;
  const vec3 from = LetGo(object, m_Target.Get(), m_TargetPosition);
  brain->ThrowObject(object, from, m_TargetPosition, m_Height);
  // Anything that can be placed may be thrown back; the thrower's record and the OnThrown call
  // concern explosives alone.
  if (auto* explosive = dynamic_cast<WeaponExplosive*>(object)) {
    RecordThrower(explosive, m_Owner);
    explosive->OnThrown();
  }
  // The brain may have been given another object since; that one stays.
  if (brain->GetThrowableObject() == object) brain->SetThrowableObject(nullptr);
  SetHolder(object, nullptr);
  // Both are set before Finish, so a Cancel that comes after the throw returns at once and cannot
  // pull down the object in flight.
  m_Object = nullptr;
  m_Released = true;
  Finish();
}

void TaskThrowBack::Update() {
  if (BrainTime() > m_Deadline || IsGone(m_Thrower.Get())) Cancel(0);
}

// Unlike the grenade throw, a hit breaks this off without asking whether the body reacts to hits.
void TaskThrowBack::OnNotice(int notice) {
  if (notice == kNoticeDamaged) Cancel(0);
}

void TaskThrowBack::Cancel(int reason) {
  (void)reason;
  if (m_Released) return;
  // Shuts out later clip events and repeated calls before anything else is done.
  m_Released = true;
  if (IGSObject* object = m_Object.Get()) {
    DropDown(m_Owner, object);
    SetHolder(object, nullptr);
  }
  Stop();
  // Stop alone would leave the brain's marks standing, so Finish follows it.
  Finish();
}

void TaskThrowBack::OnObjectGone(IGSObject* object) {
  if (object && object == m_Object.Get()) m_Object = nullptr;
}

// m_Released, the thrower and the deadline are not copied; Perform sets the last two anew.
Task* TaskThrowBack::Clone() const {
  auto* copy = new TaskThrowBack(m_Object.Get(), m_Target.Get(), m_Height);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  return copy;
}

void TaskThrowBack::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    WriteAim(chunk, out, m_Target.Get(), m_TargetPosition, m_Height);
    WriteRef(chunk, m_Object.Get());
    out.WriteBool(m_Released);
    WriteRef(chunk, m_Thrower.Get());
    // Stored as an absolute brain time, not as time left.
    out.WriteFloat(m_Deadline);
  });
}

void TaskThrowBack::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    ReadAim(chunk, in, m_Target, m_TargetPosition, m_Height);
    m_Object = ReadRef(chunk);
    m_Released = in.ReadBool();
    m_Thrower = ReadRef(chunk);
    m_Deadline = in.ReadFloat();
  });
}

// ---- TaskThrowLamp ----

Lamp* TaskThrowLamp::GetLamp() const { return dynamic_cast<Lamp*>(m_Lamp.Get()); }

void TaskThrowLamp::Perform() {
  SetUpdateInterval(kThrowUpdateInterval);
  Task::Perform();
  AIController* brain = GetController();
  if (!brain || !m_Owner) {
    EndTask();
    return;
  }
  m_Owner->ApplyMotionState();
  // Made before the clip is checked, so the failure path below has a lamp to remove when only the
  // clip is missing.
  CreateLamp();
  m_Thrower = m_Owner;
  m_AnimLength = m_Owner->GetSlotAnimLength(kAnimSlot);
  m_Deadline = BrainTime() + m_AnimLength + kThrowDeadlineMargin;
  Lamp* lamp = GetLamp();
  if (m_AnimLength <= 0.0f || !lamp) {
    // No clip to throw with: the lamp never shows, and goes with the task.
    Cancel(0);
    // Cancel removes the lamp but does not call EndTask, so it is called here.
    EndTask();
    return;
  }
  lamp->ChangePhysicsType(0);
  // Hidden from the start; the clip's first event shows it.
  lamp->EnableRendering(false);
  AttachToHand(m_Owner, lamp, false);
  m_Owner->PlayAnimByIndex(kAnimSlot, 1, false, -1, "", 0.0f, true, 1.0f);
  brain->SetTaskTimer(m_AnimLength);
}

void TaskThrowLamp::CreateLamp() {
  AIController* brain = GetController();
  if (!brain) return;
  // The lamp is made in two steps: its light, mass, physics pair and mesh name are filled in
  // before CompleteCreation runs, and the flags are set after it. On failure m_Lamp stays empty,
  // which Perform tests.
  auto* lamp = dynamic_cast<Lamp*>(brain->CreateObjectUncreated(&Lamp::s_RTTI, ""));
  if (!lamp) return;
  lamp->bLighted = m_LampFlag;
  lamp->m_fMass = kLampMass;
  lamp->m_fPhysicsPair = kLampPhysicsPair;
  lamp->m_sMeshName = kLampMesh;
  lamp->CompleteCreation(true);
  lamp->SetFlag(kLampFlags);
  m_Lamp = lamp;
}

bool TaskThrowLamp::OnAnimEvent(int animKey, float time, int event) {
  (void)time;
  if (!IsEventOf(m_Owner, animKey, kAnimSlot)) return false;
  // A throw broken off sends nothing, however far its clip still plays.
  if (m_Cancelled) return true;
  // kFirst shows the lamp, and a repeat of it changes nothing. Each other event of this clip
  // counts as the release, with m_Thrown keeping it to one throw.
  if (event == throw_events::kFirst) {
    if (!m_Shown) ShowLamp();
  } else if (!m_Thrown) {
    ReleaseLamp();
    EndTask();
  }
  return true;
}

void TaskThrowLamp::ShowLamp() {
  if (Lamp* lamp = GetLamp()) lamp->EnableRendering(true);
  // Cancel reads this to choose between dropping the lamp and deleting it.
  m_Shown = true;
}

void TaskThrowLamp::ReleaseLamp() {
  Lamp* lamp = GetLamp();
  AIController* brain = GetController();
  if (!lamp || !brain) return;
  const vec3 from = LetGo(lamp, m_Target.Get(), m_TargetPosition);
  brain->ThrowObject(lamp, from, m_TargetPosition, m_Height);
  lamp->SetThrower(m_Owner);
  // m_Lamp goes on naming the lamp in flight; this flag is what keeps Cancel from detaching or
  // deleting it.
  m_Thrown = true;
}

void TaskThrowLamp::Update() {
  if (BrainTime() > m_Deadline) {
    // Cancel returns at once if the throw was cancelled before, so the deadline calls EndTask
    // itself.
    Cancel(0);
    EndTask();
  } else if (m_Thrown) {
    EndTask();
  } else if (IsGone(m_Thrower.Get())) {
    Cancel(0);
  }
}

void TaskThrowLamp::Cancel(int reason) {
  (void)reason;
  if (m_Cancelled) return;
  m_Cancelled = true;
  Lamp* lamp = GetLamp();
  // A thrown lamp is left to its flight, one shown in the hand falls with its thrower recorded,
  // and an unseen one is removed.
  if (lamp && !m_Thrown) {
    lamp->DetachFromParent();
    if (m_Shown) {
      lamp->ThrowNow(kLetGoSpeed, vec3(0.0f, -1.0f, 0.0f));
      lamp->SetThrower(m_Thrower.Get());
      Stop();
      return;
    }
    // Never seen in the hand: it never existed for the player either.
    lamp->DeactivateOnModule();
    lamp->DeleteThis();
    // Cleared at once, so GetLamp cannot hand out the deleted lamp.
    m_Lamp = nullptr;
  }
  Stop();
}

void TaskThrowLamp::OnObjectGone(IGSObject* object) {
  if (object && object == m_Lamp.Get()) m_Lamp = nullptr;
}

// The copy gets no lamp of this task; it makes its own in Perform.
Task* TaskThrowLamp::Clone() const {
  auto* copy = new TaskThrowLamp(m_Target.Get(), m_Height, m_LampFlag);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  return copy;
}

// m_Shown, m_Thrown and m_Cancelled all go into the record, because a Cancel after loading still
// has to tell a lamp to drop from one to delete or leave alone.
void TaskThrowLamp::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    WriteAim(chunk, out, m_Target.Get(), m_TargetPosition, m_Height);
    WriteRef(chunk, m_Lamp.Get());
    out.WriteBool(m_Shown);
    out.WriteBool(m_Thrown);
    out.WriteFloat(m_Reserved);
    out.WriteFloat(m_AnimLength);
    out.WriteBool(m_Cancelled);
    WriteRef(chunk, m_Thrower.Get());
    out.WriteBool(m_LampFlag);
    out.WriteFloat(m_Deadline);
  });
}

void TaskThrowLamp::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    ReadAim(chunk, in, m_Target, m_TargetPosition, m_Height);
    m_Lamp = ReadRef(chunk);
    m_Shown = in.ReadBool();
    m_Thrown = in.ReadBool();
    m_Reserved = in.ReadFloat();
    m_AnimLength = in.ReadFloat();
    m_Cancelled = in.ReadBool();
    m_Thrower = ReadRef(chunk);
    m_LampFlag = in.ReadBool();
    m_Deadline = in.ReadFloat();
  });
}
