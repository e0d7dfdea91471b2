// The engine's part of each object in a save image. A "load game" reads the
// save into a freshly loaded level, so everything the engine keeps for an
// object beyond the level file's fields travels here with the object:
//   name, object flags, activation
//   pending calls: count, then per call the method's class and name, the
//     time left (int64 microseconds), the period and whether it repeats
//   bool placed part, then its state (scale, physics, rigid-body binding)
//   bool model part, then its state (mesh, skins, pose, animation)
//   bool light part, then its state (colour, reach, switches)
// Times are kept relative to the engine clock, which the save's engine-state
// chunk restores before any object is read.

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/model/anim_player.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/light_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"

namespace {

struct SSavedCall {
  const CRTTIVoidMethod* method = nullptr;
  double left = 0.0;
  double period = 0.0;
  bool repeating = false;
  // From the exact block: the due time on the call's clock and its place.
  bool exact = false;
  double due = 0.0;
  uint64_t order = 0;
  bool engineClock = false;
  double savedNow = 0.0;
  bool frozen = false;
  double frozenLeft = 0.0;
};

// After the calls, their due times and periods to the bit and their places
// among calls due together: the rounded time left would move a call whose
// due time sits on a frame's to the next frame, and a loaded race would run
// its checks a frame apart from the saved one. Saves without it load rounded.
constexpr int kExactCallsChunk = 5;

int64_t SaveMicros(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }

// Whole microseconds stay exact however long the level ran; a float would not.
constexpr double kMaxSavedSeconds = 1e12;

bool SaveReadMicros(ISGChunk* chunk, double& seconds) {
  const int64_t micros = chunk->ReadInt64();
  seconds = static_cast<double>(micros) / 1e6;
  return std::fabs(seconds) <= kMaxSavedSeconds;
}

// The method a saved call names, as registered on its class; null when this
// build no longer has it or the object is not of that class.
const CRTTIVoidMethod* SaveFindMethod(const IGSObject& object, const std::string& owner, const std::string& name) {
  CRTTI* record = engine::rtti::FindClassByName(owner.c_str());
  CRTTI* own = object.GetRTTI();
  if (!record || !own || !own->FromClass(record)) return nullptr;
  return record->FindMethod(name.c_str());
}

// A call put off for ever (a timer of the largest float) is kept as due at
// the farthest time a save holds: no run reaches either, and its time left
// in whole microseconds would not fit in 64 bits.
double SavedDueTime(const SScheduledCall& call) { return std::min(call.due, kMaxSavedSeconds); }

void SaveCalls(const IGSObject& object, ISGChunk* chunk) {
  const double engineNow = engine::Tools().GetTime();
  const std::vector<SScheduledCall> calls = engine::Scheduler().GetCalls(&object);
  chunk->WriteInt(static_cast<int32_t>(calls.size()));
  for (const SScheduledCall& call : calls) {
    const double now = CScheduler::ClockTime(call.clockLevelId, engineNow);
    CRTTI* owner = call.method->GetOwner();
    chunk->WriteString(owner ? owner->GetClassNameA() : "");
    chunk->WriteString(call.method->GetName());
    chunk->WriteInt64(SaveMicros(std::max(SavedDueTime(call) - now, 0.0)));
    chunk->WriteFloat(static_cast<float>(call.period));
    chunk->WriteBool(call.repeating);
  }
  std::unique_ptr<ISGChunk> exact(chunk->CreateChunk(kExactCallsChunk));
  if (!exact) return;
  for (const SScheduledCall& call : calls) {
    exact->WriteInt64(std::bit_cast<int64_t>(SavedDueTime(call)));
    exact->WriteInt64(std::bit_cast<int64_t>(call.period));
    exact->WriteInt64(static_cast<int64_t>(call.order));
    exact->WriteBool(call.clockLevelId == 0);
    exact->WriteInt64(std::bit_cast<int64_t>(CScheduler::ClockTime(call.clockLevelId, engineNow)));
  }
  // Which calls stand frozen and the time each keeps; saves from before
  // calls could be frozen end above.
  for (const SScheduledCall& call : calls) {
    exact->WriteBool(call.frozen);
    exact->WriteInt64(std::bit_cast<int64_t>(call.left));
  }
}

// Empty-handed without the block (an older save); false for a damaged one.
bool LoadExactCalls(ISGChunk* chunk, std::vector<SSavedCall>& read) {
  std::unique_ptr<ISGChunk> exact(chunk->OpenChunk());
  if (!exact) return !chunk->Failed();
  if (exact->GetID() != kExactCallsChunk) return false;
  for (SSavedCall& call : read) {
    const double due = std::bit_cast<double>(exact->ReadInt64());
    const double period = std::bit_cast<double>(exact->ReadInt64());
    const int64_t order = exact->ReadInt64();
    call.engineClock = exact->ReadBool();
    call.savedNow = std::bit_cast<double>(exact->ReadInt64());
    if (exact->Failed() || !std::isfinite(due) || std::fabs(due) > kMaxSavedSeconds || !std::isfinite(period) ||
        order < 0) {
      return false;
    }
    call.exact = true;
    call.due = due;
    call.period = period;
    call.order = static_cast<uint64_t>(order);
  }
  if (exact->DataRemaining() <= 0) return !exact->Failed();
  for (SSavedCall& call : read) {
    call.frozen = exact->ReadBool();
    call.frozenLeft = std::bit_cast<double>(exact->ReadInt64());
    if (!std::isfinite(call.frozenLeft) || call.frozenLeft < 0.0 || call.frozenLeft > kMaxSavedSeconds) return false;
  }
  return !exact->Failed();
}

// False for a time no live call can have (not finite, or negative).
bool LoadCalls(const IGSObject& object, ISGChunk* chunk, std::vector<SSavedCall>& calls) {
  const int count = chunk->ReadCount(ESGValue::String);
  std::vector<SSavedCall> read;
  for (int i = 0; i < count && !chunk->Failed(); ++i) {
    const std::string owner = chunk->ReadString();
    const std::string name = chunk->ReadString();
    SSavedCall call;
    const bool timeFits = SaveReadMicros(chunk, call.left) && call.left >= 0.0;
    const float period = chunk->ReadFloat();
    call.repeating = chunk->ReadBool();
    call.period = period;
    if (!timeFits || !std::isfinite(period)) return false;
    call.method = SaveFindMethod(object, owner, name);
    read.push_back(call);
  }
  if (chunk->Failed() || !LoadExactCalls(chunk, read)) return false;
  // A method this build does not have cannot run; the rest of the object still loads.
  for (const SSavedCall& call : read) {
    if (call.method) calls.push_back(call);
  }
  return true;
}

void RestoreCalls(IGSObject& object, const std::vector<SSavedCall>& calls) {
  CScheduler& scheduler = engine::Scheduler();
  scheduler.DisableAll(&object);
  // The time left is kept on the clock the object schedules on in this level.
  const int clock = CScheduler::ClockOf(&object);
  const double now = CScheduler::ClockTime(clock, engine::Tools().GetTime());
  for (const SSavedCall& call : calls) {
    // A due time counts on the clock it was saved on, and only where that
    // clock came back with the save (a carried object keeps its time left).
    if (call.exact && call.engineClock == (clock == 0) && call.savedNow == now) {
      scheduler.Restore(&object, {call.method, call.due, call.period, call.repeating, clock, call.order, call.frozen,
                                  call.frozenLeft});
    } else if (call.frozen) {
      scheduler.Restore(&object, {call.method, now + call.left, call.period, call.repeating, clock,
                                  scheduler.GetNextOrder(), true, call.frozenLeft});
    } else if (call.repeating) {
      scheduler.CallEvery(&object, call.method, now + call.left, call.period, clock);
    } else {
      scheduler.CallIn(&object, call.method, now + call.left, clock);
    }
  }
}

}  // namespace

void IGSObject::SGSave(ISGChunk* chunk) {
  if (!chunk) return;
  chunk->WriteString(name_.c_str());
  chunk->WriteInt(static_cast<int32_t>(gsoFlags_));
  chunk->WriteBool(active_);
  SaveCalls(*this, chunk);
  const auto* placed = dynamic_cast<const IControlObject*>(this);
  chunk->WriteBool(placed != nullptr);
  if (placed) placed->SaveEngineState(chunk);
  const auto* model = dynamic_cast<const IModelObject*>(this);
  chunk->WriteBool(model != nullptr);
  if (model) model->SaveEngineState(chunk);
  const auto* light = dynamic_cast<const ILightObject*>(this);
  chunk->WriteBool(light != nullptr);
  if (light) light->SaveEngineState(chunk);
}

bool IGSObject::SGLoad(ISGChunk* chunk) {
  if (!chunk) return false;
  std::string name = chunk->ReadString();
  const auto flags = static_cast<uint32_t>(chunk->ReadInt());
  const bool active = chunk->ReadBool();
  std::vector<SSavedCall> calls;
  if (!LoadCalls(*this, chunk, calls) || chunk->Failed()) return false;
  name_ = std::move(name);
  gsoFlags_ = flags;
  active_ = active;
  RestoreCalls(*this, calls);
  // Each part reads its own state; a part the object lacks now skips nothing
  // it could read, so the save is refused from there on.
  auto* placed = dynamic_cast<IControlObject*>(this);
  if (chunk->ReadBool() && (!placed || !placed->LoadEngineState(chunk))) return false;
  auto* model = dynamic_cast<IModelObject*>(this);
  if (chunk->ReadBool() && (!model || !model->LoadEngineState(chunk))) return false;
  auto* light = dynamic_cast<ILightObject*>(this);
  if (chunk->ReadBool() && (!light || !light->LoadEngineState(chunk))) return false;
  return !chunk->Failed();
}

void IGSObject::SGSaveCalls(ISGChunk* chunk) const {
  if (chunk) SaveCalls(*this, chunk);
}

bool IGSObject::SGLoadCalls(ISGChunk* chunk) {
  std::vector<SSavedCall> calls;
  if (!chunk || !LoadCalls(*this, chunk, calls) || chunk->Failed()) return false;
  RestoreCalls(*this, calls);
  return true;
}

// ---- placed part

void IControlObject::SaveEngineState(ISGChunk* chunk) const {
  chunk->WriteVec3(scale_);
  chunk->WriteInt(physicsType_);
  chunk->WriteString(physicsScript_.c_str());
  chunk->WriteInt(surfaceMaterial_);
  // Only the engine's own binding has bodies to keep (tests may hand an
  // object a recording binding instead).
  const auto* bind = dynamic_cast<const CPhysicsBind*>(physics_.get());
  chunk->WriteBool(bind != nullptr);
  if (bind) bind->SaveState(chunk);
  // Whether the bodies still have to come to the object at the next step:
  // a load sets the object's matrix after the bodies, which would otherwise
  // always pull bodies that were already in place back to the object.
  std::unique_ptr<ISGChunk> moved(chunk->CreateChunk(kMovedByGameChunk));
  if (moved) moved->WriteBool(movedByGame_);
}

bool IControlObject::LoadEngineState(ISGChunk* chunk) {
  const vec3 scale = chunk->ReadVec3();
  const int physicsType = chunk->ReadInt();
  std::string physicsScript = chunk->ReadString();
  const int surface = chunk->ReadInt();
  const bool hasBind = chunk->ReadBool();
  if (chunk->Failed() || !std::isfinite(scale.x) || !std::isfinite(scale.y) || !std::isfinite(scale.z)) return false;
  SetLocalScale(scale);
  physicsType_ = physicsType;
  physicsScript_ = std::move(physicsScript);
  surfaceMaterial_ = surface;
  auto* bind = hasBind ? dynamic_cast<CPhysicsBind*>(OdePhysicsBind()) : nullptr;
  const bool hadRig = bind && (bind->IsVehicle() || bind->IsBoat());
  if (hasBind && (!bind || !bind->LoadState(chunk))) return false;
  // A vehicle the load built where the level had none (a car asleep when the
  // level was made): its object learns its bodies as at any making, or it
  // would push its wheels' forces into whatever body its handles still name.
  if (bind && !hadRig && (bind->IsVehicle() || bind->IsBoat())) OnPhysicsCreated();
  // Saves written before the mark leave the object to place its bodies.
  std::unique_ptr<ISGChunk> moved(chunk->OpenChunk());
  if (!moved) return !chunk->Failed();
  const bool wasMoved = moved->ReadBool();
  if (moved->GetID() != kMovedByGameChunk || moved->Failed()) return false;
  loadedMovedByGame_ = wasMoved ? 1 : 0;
  return true;
}

// ---- model part

void IModelObject::SaveEngineState(ISGChunk* chunk) const {
  chunk->WriteString(meshName_.c_str());
  chunk->WriteString(skinName_.c_str());
  chunk->WriteString(appliedSkin_.c_str());
  chunk->WriteBool(rendering_);
  chunk->WriteInt(traceCollType_);
  SaveMeshElements(chunk);
  chunk->WriteString(pose_.c_str());
  chunk->WriteFloat(poseFrame_);
  const bool playing = animIndex_ >= 0 && engine::AnimationPlayer().IsPlaying(this);
  chunk->WriteString(playing ? GetAnimName() : "");
  chunk->WriteInt(animLayer_);
  chunk->WriteInt64(SaveMicros(engine::Tools().GetTime() - animStart_));
  chunk->WriteFloat(animSpeed_);
  chunk->WriteFloat(animLastTime_);
  chunk->WriteBool(animLoop_);
  chunk->WriteFloat(animRangeFrom_);
  chunk->WriteFloat(animRangeTo_);
  chunk->WriteString(animElement_.c_str());
  chunk->WriteFloat(animMorphTime_);
  chunk->WriteString(morphElement_.c_str());
  chunk->WriteVec3(pivotPoint_);
}

bool IModelObject::LoadEngineState(ISGChunk* chunk) {
  std::string meshName = chunk->ReadString();
  std::string skinName = chunk->ReadString();
  std::string appliedSkin = chunk->ReadString();
  const bool rendering = chunk->ReadBool();
  const int traceCollType = chunk->ReadInt();
  const int hiddenCount = chunk->ReadCount(ESGValue::String);
  std::set<std::string> hidden;
  for (int i = 0; i < hiddenCount; ++i) hidden.insert(chunk->ReadString());
  std::string pose = chunk->ReadString();
  const float poseFrame = chunk->ReadFloat();
  const std::string anim = chunk->ReadString();
  const int layer = chunk->ReadInt();
  double sinceStart = 0.0;
  const bool sinceFits = SaveReadMicros(chunk, sinceStart);
  const float speed = chunk->ReadFloat();
  const float lastTime = chunk->ReadFloat();
  const bool loop = chunk->ReadBool();
  const float rangeFrom = chunk->ReadFloat();
  const float rangeTo = chunk->ReadFloat();
  std::string element = chunk->ReadString();
  const float morphTime = chunk->ReadFloat();
  std::string morphElement = chunk->ReadString();
  const vec3 pivot = chunk->ReadVec3();
  if (chunk->Failed() || !sinceFits || !std::isfinite(poseFrame) || !std::isfinite(lastTime)) return false;
  if (!std::isfinite(rangeFrom) || !std::isfinite(rangeTo) || !std::isfinite(morphTime) || !std::isfinite(pivot.x) ||
      !std::isfinite(pivot.y) || !std::isfinite(pivot.z)) {
    return false;
  }
  if (!anim.empty() && !(speed > 0.0f && std::isfinite(speed))) return false;

  if (meshName != meshName_) {
    SetMeshName(meshName.c_str());
    LoadMesh();
  }
  skinName_ = std::move(skinName);
  appliedSkin_ = std::move(appliedSkin);
  rendering_ = rendering;
  traceCollType_ = traceCollType;
  hiddenElements_ = std::move(hidden);
  pose_ = std::move(pose);
  poseFrame_ = poseFrame;
  morphElement_ = std::move(morphElement);
  animMorphTime_ = morphTime;
  pivotPoint_ = pivot;
  StopAnim();
  animLayer_ = layer;
  animStart_ = engine::Tools().GetTime() - sinceStart;
  if (anim.empty() || !HasAnim(anim.c_str())) return true;
  for (size_t i = 0; i < mesh_->animations.size(); ++i) {
    if (mesh_->animations[i].name == anim) animIndex_ = static_cast<int>(i);
  }
  animSpeed_ = speed;
  animLastTime_ = lastTime;
  animLoop_ = loop;
  animRangeFrom_ = rangeFrom;
  animRangeTo_ = rangeTo;
  animElement_ = std::move(element);
  engine::AnimationPlayer().Add(this);
  return true;
}

// ---- light part

void ILightObject::SaveEngineState(ISGChunk* chunk) const {
  chunk->WriteVec3(color_);
  chunk->WriteFloat(maxDistance_);
  chunk->WriteBool(enabled_);
  chunk->WriteBool(alwaysVisible_);
}

bool ILightObject::LoadEngineState(ISGChunk* chunk) {
  const vec3 color = chunk->ReadVec3();
  const float maxDistance = chunk->ReadFloat();
  const bool enabled = chunk->ReadBool();
  const bool alwaysVisible = chunk->ReadBool();
  if (chunk->Failed()) return false;
  color_ = color;
  maxDistance_ = maxDistance;
  enabled_ = enabled;
  // Through the virtual: a light class may do more when it changes.
  SetAlwaysVisible(alwaysVisible);
  return true;
}
