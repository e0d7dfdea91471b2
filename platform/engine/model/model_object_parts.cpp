/*
 * Holds the state one model keeps on top of its mesh description: hidden and non-colliding
 * elements, cloths, material slots, a vertex offset and the playing animation. The description in
 * mesh_ is only read here, and most queries have a plain answer when it is absent. Elements are
 * addressed by index but hidden by name, while cloths live in reusable slots whose index serves as
 * a handle. Animation progress is computed from the clock on demand, with the animation player
 * told when a clip starts or stops.
 */
#include <strings.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>
#include <unordered_map>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/anim_player.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_line_sim.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

std::vector<std::string> IModelObject::GetSkinNames() const {
  return mesh_ ? mesh_->skins : std::vector<std::string>();
}

bool IModelObject::SkinExists(const char* name) const {
  if (!name || !*name) return false;
  // The default skin exists for every model, even without a mesh or when the mesh's list lacks it.
  if (strcasecmp(name, "default") == 0) return true;
  if (!mesh_) return false;
  for (const std::string& skin : mesh_->skins) {
    if (strcasecmp(skin.c_str(), name) == 0) return true;
  }
  return false;
}

namespace {

// A null or empty skin counts as "default", so a model with no skin chosen still matches the
// presets made for the default one.
bool WornBy(const SMeshColorPreset& preset, const char* skin) {
  return strcasecmp(preset.skin.c_str(), skin && *skin ? skin : "default") == 0;
}

}  // namespace

std::vector<std::string> IModelObject::GetColorPresetNames() const {
  std::vector<std::string> names;
  if (!mesh_) return names;
  for (const SMeshColorPreset& preset : mesh_->presets) {
    if (WornBy(preset, GetSkin())) names.push_back(preset.name);
  }
  return names;
}

bool IModelObject::ApplyColorPreset(const char* name) {
  if (!mesh_ || !name) return false;
  for (const SMeshColorPreset& preset : mesh_->presets) {
    // The preset must belong to the skin now worn. The same name under another skin is passed
    // over, and the first match is applied.
    if (!WornBy(preset, GetSkin()) || strcasecmp(preset.name.c_str(), name) != 0) continue;
    // The preset's three attributes go to slots 0, 2 and 3 in that order, so attributes[1] lands
    // in slot 2. Slot 1 is left as it is.
    constexpr int kSlots[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) SetMeshAttribute(kSlots[i], preset.attributes[i]);
    return true;
  }
  return false;
}

// Hiding is recorded by name, so the index is turned into a name first. An index without a name
// counts as not hidden.
bool IModelObject::IsElementHidden(int element) const {
  const char* name = GetElementName(element);
  return name && IsMeshElementHidden(name);
}

// The set holds the elements that are switched off, so an empty set means that all of them
// collide.
bool IModelObject::EnableCollisionsElement(int element, bool enable) {
  if (element < 0 || element >= GetElementsNumber()) return false;
  if (enable) {
    collisionsOff_.erase(element);
  } else {
    collisionsOff_.insert(element);
  }
  return true;
}

bool IModelObject::IsCollisionsElementEnabled(int element) const {
  return element >= 0 && element < GetElementsNumber() && collisionsOff_.count(element) == 0;
}

// Answers -1 alike for a missing mesh, an unnamed element and one that is no bone. The skeleton
// methods rely on real bone ids being 0 or more.
int IModelObject::GetBoneIDFromMeshElem(int element) const {
  const char* name = GetElementName(element);
  if (!name || !mesh_) return -1;
  auto it = mesh_->bones.find(name);
  return it == mesh_->bones.end() ? -1 : it->second;
}

void IModelObject::SaveMeshElements(ISGChunk* chunk) const {
  if (!chunk) return;
  // The count goes first, then one string per name. LoadMeshElements reads in the same order, so
  // the two must change together.
  chunk->WriteInt(static_cast<int32_t>(hiddenElements_.size()));
  for (const std::string& name : hiddenElements_) chunk->WriteString(name.c_str());
}

void IModelObject::LoadMeshElements(ISGChunk* chunk) {
  if (!chunk) return;
  const int count = chunk->ReadCount(ESGValue::String);
  // A negative count returns before the set is cleared, so the current hidden elements survive a
  // failed read. A count of 0 is valid and shows everything.
  if (count < 0) return;
  hiddenElements_.clear();
  for (int i = 0; i < count; ++i) hiddenElements_.insert(chunk->ReadString());
}

int IModelObject::FindMeshPartCloth(const char* path) const {
  if (!path) return -1;
  for (size_t i = 0; i < cloths_.size(); ++i) {
    // A freed slot is passed over. If two cloths have the same path, the lower slot is found.
    if (cloths_[i].used && strcasecmp(cloths_[i].path.c_str(), path) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The common check for cloth handles. It also refuses -1, so the result of FindMeshPartCloth can
// be passed straight in.
bool IModelObject::MeshPartClothExists(int index) const {
  return index >= 0 && static_cast<size_t>(index) < cloths_.size() && cloths_[index].used;
}

// Takes the first free slot and grows the list only when none is free. The path isn't checked for
// duplicates, so a second call with the same path makes a second cloth.
int IModelObject::CreateMeshPartCloth(const char* path, bool enable) {
  if (!path || !*path) return -1;
  size_t slot = 0;
  while (slot < cloths_.size() && cloths_[slot].used) ++slot;
  if (slot == cloths_.size()) cloths_.emplace_back();
  cloths_[slot] = SCloth{};
  cloths_[slot].path = path;
  cloths_[slot].frozen = !enable;
  cloths_[slot].used = true;
  return static_cast<int>(slot);
}

bool IModelObject::DeleteMeshPartCloth(int index) {
  if (!MeshPartClothExists(index)) return false;
  // The slot is reset in place, because erasing it would shift the indices others hold. With
  // cloths 0, 1 and 2, deleting 1 leaves 2 valid, and the next creation takes 1.
  cloths_[index] = SCloth{};
  return true;
}

bool IModelObject::DeleteMeshPartCloth(const char* path) { return DeleteMeshPartCloth(FindMeshPartCloth(path)); }

bool IModelObject::MPC_IsFreezed(int index) const { return MeshPartClothExists(index) && cloths_[index].frozen; }

void IModelObject::MPC_EnableRigidMeshSynchro(int index, bool enable) {
  if (MeshPartClothExists(index)) cloths_[index].rigidSync = enable;
}

bool IModelObject::MPC_IsRigidMeshSynchro(int index) const {
  return MeshPartClothExists(index) && cloths_[index].rigidSync;
}

int IModelObject::GetMeshPartClothCount() const {
  int count = 0;
  for (const SCloth& cloth : cloths_) count += cloth.used ? 1 : 0;
  return count;
}

// ---- vertex offsets ----

namespace {
// Kept beside the models rather than in them: few models are ever moved
// this way, and the model's layout is shared by every game class. Never
// freed, since models held by singletons go after function statics at exit.
std::unordered_map<const IModelObject*, vec3>& VertexOffsets() {
  static auto* offsets = new std::unordered_map<const IModelObject*, vec3>();
  return *offsets;
}
}  // namespace

void IModelObject::ApplyMorphToAllVertices(const vec3& offset) {
  // A zero offset removes the entry, so the map holds just the models that are really moved. Any
  // other offset replaces the last one and isn't added to it.
  if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) {
    VertexOffsets().erase(this);
    return;
  }
  VertexOffsets()[this] = offset;
}

vec3 IModelObject::GetAllVerticesMorph() const {
  const auto found = VertexOffsets().find(this);
  return found == VertexOffsets().end() ? vec3() : found->second;
}

// ---- animation ----

IModelObject::~IModelObject() {
  // The control object points back at this model, so that pointer is cleared before the model
  // goes.
  if (control_) control_->model_ = nullptr;
  control_ = nullptr;
  // The map is keyed by address. An entry left behind would give its offset to a later model
  // created at the same address.
  VertexOffsets().erase(this);
  engine::AnimationPlayer().Remove(this);
}

bool IModelObject::PlayAnim(const char* name, float speed) {
  // Speed must be above zero, as RestoreAnimPlace divides by it. The test is written so that NaN
  // fails too.
  if (!name || !mesh_ || !(speed > 0.0f)) return false;
  for (size_t i = 0; i < mesh_->animations.size(); ++i) {
    // Clip names must match in case here, unlike skins, presets and materials.
    if (mesh_->animations[i].name != name) continue;
    animIndex_ = static_cast<int>(i);
    animStart_ = engine::Tools().GetTime();
    animSpeed_ = speed;
    animLoop_ = mesh_->animations[i].loop;
    animRangeFrom_ = 0.0f;
    animRangeTo_ = -1.0f;
    animEntry_ = 0.0f;
    animElement_.clear();
    // Below 0 until the first update, which also fires the events at time 0.
    animLastTime_ = -1.0f;
    animPaused_ = false;
    animEndedIndex_ = -1;
    engine::AnimationPlayer().Add(this);
    return true;
  }
  return false;
}

void IModelObject::StopAnim() {
  // An index of -1 is what marks the model as playing nothing. GetAnimName then answers an empty
  // string and GetAnimElapsed -1.
  animIndex_ = -1;
  engine::AnimationPlayer().Remove(this);
}

const char* IModelObject::GetAnimName() const {
  if (animIndex_ < 0 || !mesh_ || animIndex_ >= static_cast<int>(mesh_->animations.size())) return "";
  return mesh_->animations[animIndex_].name.c_str();
}

float IModelObject::GetAnimTime() const { return static_cast<float>(GetAnimElapsed()); }

// A clip started at 10 s with speed 2 has 6 s elapsed when the clock reads 13. The value isn't
// wrapped or cut at the clip's length, and while paused it stays at the stored place.
double IModelObject::GetAnimElapsed() const {
  if (animIndex_ < 0) return -1.0;
  if (animPaused_) return animPausedAt_;
  return (engine::Tools().GetTime() - animStart_) * animSpeed_;
}

// Works only after PlayAnim has chosen a clip, since PlayAnim resets all that is set here.
void IModelObject::RestoreAnimPlace(double elapsed, float speed, float lastTime) {
  if (animIndex_ < 0 || !(speed > 0.0f)) return;
  animSpeed_ = speed;
  // Solves GetAnimElapsed for the start time: 6 s elapsed at speed 2 with the clock at 20 gives a
  // start of 17, and (20 - 17) * 2 is 6 again.
  animStart_ = engine::Tools().GetTime() - elapsed / speed;
  // Stored as well, so that a paused model reports the same place.
  animPausedAt_ = elapsed;
  animLastTime_ = lastTime;
}

void IModelObject::RestoreEndedAnim(int id, float time) {
  // An ended clip can be noted only while nothing plays. PlayAnim clears the note again by setting
  // the index to -1.
  if (animIndex_ >= 0 || !mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return;
  animEndedIndex_ = id;
  animEndedTime_ = time;
}

void IModelObject::ResetAnimState() {
  animStart_ = -1.0;
  animLayer_ = 0;
  StopAnim();
}

bool IModelObject::HasAnim(const char* name) const {
  if (!name || !mesh_) return false;
  for (const SMeshAnimation& anim : mesh_->animations) {
    if (anim.name == name) return true;
  }
  return false;
}

void IModelObject::DumpAnims() const {
  const char* playing = GetAnimName();
  CrashLog("Animations of mesh %s: %d, playing %s\n", meshName_.c_str(),
           mesh_ ? static_cast<int>(mesh_->animations.size()) : 0, playing && *playing ? playing : "none");
  if (!mesh_) return;
  for (const SMeshAnimation& anim : mesh_->animations) CrashLog("  %s\n", anim.name.c_str());
}

bool IModelObject::SetFrame(const char* name, float frame) {
  if (!HasAnim(name)) return false;
  // A fixed pose and a running clip exclude each other here, so the clip is stopped first. An
  // unknown name returns earlier and leaves it playing.
  StopAnim();
  pose_ = name;
  poseFrame_ = frame;
  return true;
}

void IModelObject::MPC_FixNodePos(int index, int sub, int node, IModelObject* holder, int element) {
  // The log names the cloth by path rather than by slot number. An index with no cloth is logged
  // with an empty path.
  const std::string cloth = MeshPartClothExists(index) ? cloths_[index].path : std::string();
  engine::HostCallLog().Add("MPC_FixNodePos " + cloth + " " + std::to_string(sub) + " " + std::to_string(node) + " " +
                            (holder ? "holder" : "none") + " " + std::to_string(element));
}

void IModelObject::MPC_SetRuntimeStretchMul(const char* path, float multiplier) {
  engine::HostCallLog().Add(std::string("MPC_SetRuntimeStretchMul ") + (path ? path : "") + " " +
                            std::to_string(multiplier));
}

namespace {

// Swaps every slot whose name in `names` is `oldMaterial` for `newMaterial`
// in `shown` (which may be `names` itself: each slot is read before it is
// written); whether any changed.
bool SwapMaterialSlots(const std::vector<std::string>& names, const std::string& oldMaterial,
               const std::string& newMaterial, std::vector<std::string>& shown) {
  if (oldMaterial.empty() || newMaterial.empty()) return false;
  bool changed = false;
  // The two lists may differ in length, so only slots present in both are visited.
  for (size_t slot = 0; slot < names.size() && slot < shown.size(); ++slot) {
    if (strcasecmp(names[slot].c_str(), oldMaterial.c_str()) != 0) continue;
    shown[slot] = newMaterial;
    changed = true;
  }
  return changed;
}

}  // namespace

bool IModelObject::ReplaceMaterial(const std::string& oldMaterial, const std::string& newMaterial,
                                   const std::string& scope) {
  engine::HostCallLog().Add("ReplaceMaterial " + oldMaterial + " " + newMaterial + " " + scope);
  // Matches the names now shown, so swaps chain: A to B, then B to C, ends with C. The scope is
  // logged but doesn't narrow the swap.
  return SwapMaterialSlots(materials_, oldMaterial, newMaterial, materials_);
}

bool IModelObject::ReplaceOriginalMaterial(const std::string& oldMaterial, const std::string& newMaterial,
                                           const std::string& scope) {
  engine::HostCallLog().Add("ReplaceOriginalMaterial " + oldMaterial + " " + newMaterial + " " + scope);
  if (!mesh_) return false;
  // Matches the mesh's own names but writes to the shown ones. After A became B, replacing the
  // original A with C still reaches that slot, which ReplaceMaterial would miss.
  return SwapMaterialSlots(mesh_->materials, oldMaterial, newMaterial, materials_);
}

const char* IModelObject::GetMaterialName(int slot) const {
  // A slot outside the range answers null, unlike GetAnimName, which answers an empty string.
  if (slot < 0 || slot >= GetMaterialsCount()) return nullptr;
  return materials_[static_cast<size_t>(slot)].c_str();
}

bool IModelObject::MPC_EnableStandaloneMode(const char* path, bool enable) {
  const int index = FindMeshPartCloth(path);
  if (!MeshPartClothExists(index)) return false;
  cloths_[index].standalone = enable;
  return true;
}

bool IModelObject::MPC_SetWindInfluence(const char* path, float influence) {
  const int index = FindMeshPartCloth(path);
  // NaN or infinity is refused, and the cloth keeps its earlier wind value.
  if (!MeshPartClothExists(index) || !std::isfinite(influence)) return false;
  cloths_[index].wind = influence;
  return true;
}

bool IModelObject::MPC_AddJointToObject(const char* path, const char* element, IModelObject* parent,
                                        const char* parentElement) {
  const int index = FindMeshPartCloth(path);
  // The element must be one of this model's own, while the parent element's name is stored
  // unchecked. Joints are appended, so repeating a call adds a second one.
  if (!MeshPartClothExists(index) || GetElementID(element) < 0) return false;
  cloths_[index].joints.push_back(SClothJoint{element, parent, parentElement ? parentElement : ""});
  return true;
}

bool IModelObject::MPC_AddJointToStaticEnvironment(const char* path, const char* element) {
  // A null parent is how a joint to the static environment is recorded.
  return MPC_AddJointToObject(path, element, nullptr, "");
}

bool IModelObject::MPC_IsStandalone(int index) const { return MeshPartClothExists(index) && cloths_[index].standalone; }

float IModelObject::MPC_GetWindInfluence(int index) const {
  return MeshPartClothExists(index) ? cloths_[index].wind : 0.0f;
}

std::vector<IModelObject::SClothJoint> IModelObject::MPC_GetJoints(int index) const {
  return MeshPartClothExists(index) ? cloths_[index].joints : std::vector<SClothJoint>{};
}

void IModelObject::MPC_SetAdditionalForce(int index, const vec3& force) {
  if (MeshPartClothExists(index)) cloths_[index].additionalForce = force;
}

vec3 IModelObject::MPC_GetAdditionalForce(int index) const {
  return MeshPartClothExists(index) ? cloths_[index].additionalForce : vec3();
}

// Kept apart from collisionsOff_, so an element can be left out of traces and still collide, or
// the reverse.
bool IModelObject::EnableTraceCollisionElement(int element, bool enable) {
  if (element < 0 || element >= GetElementsNumber()) return false;
  if (enable) {
    traceOff_.erase(element);
  } else {
    traceOff_.insert(element);
  }
  return true;
}

bool IModelObject::IsTraceCollisionElementEnabled(int element) const {
  return element >= 0 && element < GetElementsNumber() && traceOff_.count(element) == 0;
}

void IModelObject::GetMeshElementsState(std::vector<int>& ids, std::vector<uint8_t>& states) const {
  ids.clear();
  states.clear();
  for (int element = 0; element < GetElementsNumber(); ++element) {
    uint8_t state = 0;
    if (IsElementHidden(element)) state |= kElementHidden;
    if (!IsCollisionsElementEnabled(element)) state |= kElementCollisionsOff;
    if (!IsTraceCollisionElementEnabled(element)) state |= kElementTraceOff;
    // Each element is listed, even with a state of 0, so that SetMeshElementsState can also clear
    // flags set since the snapshot was taken.
    ids.push_back(element);
    states.push_back(state);
  }
}

void IModelObject::SetMeshElementsState(const std::vector<int>& ids, const std::vector<uint8_t>& states) {
  // Lists of unequal length are read up to the shorter one, and surplus entries are ignored.
  const size_t count = std::min(ids.size(), states.size());
  for (size_t i = 0; i < count; ++i) {
    const int element = ids[i];
    const char* name = GetElementName(element);
    // An id this mesh has no name for is skipped, while elements that aren't listed keep their
    // state.
    if (!name) continue;
    HideMeshElement(name, (states[i] & kElementHidden) != 0);
    // The bits mean "off" while these methods take "enabled", hence the == 0. A state of 0 shows
    // the element and turns both kinds of collision back on.
    EnableCollisionsElement(element, (states[i] & kElementCollisionsOff) == 0);
    EnableTraceCollisionElement(element, (states[i] & kElementTraceOff) == 0);
  }
}
