// Clips played by id and frame range, blends and the pivot element.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/model/anim_player.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"

// Clip ids are indices into the mesh's animation list, so each lookup checks the id against that
// list and reports a missing mesh or bad id with -1, an empty string or false. Names match
// exactly, case included, and the first of any duplicates wins. PlayAnim turns frames into
// seconds, fills the playback state and hands the object to the animation player; the remaining
// methods use element pivots, set the blend or build clip file names.
int IModelObject::GetAnimID(const char* name) const {
  if (!name || !mesh_) return -1;
  for (size_t i = 0; i < mesh_->animations.size(); ++i) {
    if (mesh_->animations[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const char* IModelObject::GetAnimName(int id) const {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return "";
  return mesh_->animations[id].name.c_str();
}

float IModelObject::GetFirstFrame(int id) const {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return -1.0f;
  return 0.0f;
}

float IModelObject::GetLastFrame(int id) const {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return -1.0f;
  // Clip lengths are held in seconds, while callers of these methods count in frames.
  return mesh_->animations[id].length * kAnimFramesPerSecond;
}

bool IModelObject::PlayAnim(int id, const char* element, bool loop, float startFrame, float endFrame) {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return false;
  // A loop entered part-way, with no end asked for, plays on from there and
  // then loops the whole clip, as a walk taken up in mid-stride does; any
  // other start frame is where the played part of the clip begins.
  const float length = mesh_->animations[static_cast<size_t>(id)].length;
  // The length test also keeps fmod from dividing by zero. In a 2 second clip, a start frame worth
  // 5 seconds enters at 1 second.
  const bool entered = loop && endFrame < 0.0f && startFrame > 0.0f && length > 0.0f;
  animEntry_ = entered ? std::fmod(startFrame / kAnimFramesPerSecond, length) : 0.0f;
  animIndex_ = id;
  animSpeed_ = GetAnimFreq(id) / kAnimFramesPerSecond;
  // The start is set back in time so that elapsed time multiplied by speed already equals the
  // entry point: entering at 1 second at speed 2 puts it half a second ago. The speed must
  // therefore be set first.
  animStart_ = engine::Tools().GetTime() - animEntry_ / animSpeed_;
  animLoop_ = loop;
  animRangeFrom_ = entered ? 0.0f : std::max(startFrame, 0.0f) / kAnimFramesPerSecond;
  // Any negative end frame is stored as -1, meaning no end was asked for.
  animRangeTo_ = endFrame < 0.0f ? -1.0f : endFrame / kAnimFramesPerSecond;
  animElement_ = element ? element : "";
  // Just short of the entry, so that an event right on it fires in the first update.
  animLastTime_ = animEntry_ > 0.0f ? std::nextafter(animEntry_, 0.0f) : -1.0f;
  animPaused_ = false;
  animEndedIndex_ = -1;
  engine::AnimationPlayer().Add(this);
  return true;
}

bool IModelObject::PlayAnim(const char* name, const char* element, bool loop, float startFrame) {
  // An unknown name becomes id -1, which the other overload rejects before it changes any state.
  return PlayAnim(GetAnimID(name), element, loop, startFrame, -1.0f);
}

void IModelObject::SetAnimMorphTime(const char* element, float seconds, bool enable, int mode) {
  (void)mode;  // how the blend curves is the renderer's
  morphElement_ = element ? element : "";
  animMorphTime_ = enable ? std::max(seconds, 0.0f) : 0.0f;
}

// On failure the previous pivot is kept.
bool IModelObject::SetPivotPointFromElement(int element) {
  if (!mesh_ || element < 0 || element >= static_cast<int>(mesh_->elements.size())) return false;
  pivotPoint_ = mesh_->elements[element].pivot;
  return true;
}

int IModelObject::AttachSoundToElement(int element, const char* name, bool loop, float volume, float range,
                                       const vec3& offset, float pitch, int flags) {
  IControlObject* self = GetControlObject();
  if (!self || !mesh_ || element < 0 || element >= static_cast<int>(mesh_->elements.size())) return 0;
  // The offset is counted from the element's pivot, not from the model's origin.
  return self->AttachSoundLooping(name, loop, volume, range, mesh_->elements[element].pivot + offset, pitch, flags);
}

namespace {

std::string AnimLowered(std::string text) {
  // Without the unsigned cast, a negative char would be undefined behaviour in tolower.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<std::string> IModelObject::GetAnimationFiles(const char* filter) const {
  std::vector<std::string> files;
  if (!mesh_) return files;
  const size_t slash = meshName_.find_last_of("/\\");
  std::string base = slash == std::string::npos ? meshName_ : meshName_.substr(slash + 1);
  // The directory is cut off first, so a dot in a folder name can't truncate the path. Mesh
  // "a.b/door.x" with clip "open" gives "door_open.anm".
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  const std::string wanted = AnimLowered(filter ? filter : "");
  for (const SMeshAnimation& anim : mesh_->animations) {
    std::string file = base + "_" + anim.name + ".anm";
    // The filter is tested against the whole built name, mesh part and extension included,
    // ignoring case.
    if (wanted.empty() || AnimLowered(file).find(wanted) != std::string::npos) files.push_back(std::move(file));
  }
  return files;
}
