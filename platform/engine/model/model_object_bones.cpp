// The skeleton of a model as the headless engine knows it: the mesh
// description names which elements are bones, and an element's pivot is its
// joint.

#include <strings.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

// Elements are scanned in index order and the first one carrying the bone id supplies the joint,
// read from row 3, the translation row of its world matrix. A zero vector stands for a missing
// mesh or bone, so callers can't tell that from a joint at the world origin.
vec3 IModelObject::GetBoneJointPos(int bone) const {
  const SMeshDescription* mesh = GetMeshDescription();
  if (!mesh) return vec3();
  for (int element = 0; element < GetElementsNumber(); ++element) {
    if (GetBoneIDFromMeshElem(element) == bone) return GetElementWorldMatrix(element).GetRow(3);
  }
  return vec3();
}

// Starts from the element's world frame and replays on it the turns that ElementRotate stored, in
// the order they were made, because rotations about different axes don't commute.
vec3 IModelObject::GetBonePerpVector(int bone) const {
  if (!GetMeshDescription()) return vec3();
  for (int element = 0; element < GetElementsNumber(); ++element) {
    if (GetBoneIDFromMeshElem(element) != bone) continue;
    mtx43 frame = GetElementWorldMatrix(element);
    for (const SElementTurn& turn : elementTurns_) {
      // ElementRotate stores the axis as given, at whatever length, so it is brought to unit
      // length here. A zero axis has no direction and would divide by zero, so that turn is
      // skipped.
      const float length = turn.axis.Length();
      if (turn.element == element && length > 0.0f) frame.RotateAxis(turn.axis * (1.0f / length), turn.degrees);
    }
    vec3 across = frame.GetRow(2);
    const float length = across.Length();
    // Scale in the world matrix stretches its rows, so the length is divided out to leave a pure
    // direction. A row collapsed to zero answers the zero vector instead of dividing by zero.
    return length > 0.0f ? across * (1.0f / length) : vec3();
  }
  return vec3();
}

std::vector<std::string> IModelObject::GetBoneElementNames() const {
  std::vector<std::string> names;
  for (int element = 0; element < GetElementsNumber(); ++element) {
    // GetBoneIDFromMeshElem answers -1 for an element that is no bone, so 0 is a valid bone id and
    // must pass.
    if (GetBoneIDFromMeshElem(element) >= 0) names.emplace_back(GetElementName(element));
  }
  return names;
}

namespace {

constexpr float kBoneDegreesToRadians = 0.017453292f;

// The key's pose at a time of the clip, position and heading each blended
// between the keys either side.
SMeshBoneKey BoneKeyAt(const std::vector<SMeshBoneKey>& keys, float time) {
  // The list must be non-empty and sorted by rising time. Times outside the keys hold the first or
  // last pose, with no extrapolation.
  if (time <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time > keys[i].time) continue;
    const SMeshBoneKey& a = keys[i - 1];
    const SMeshBoneKey& b = keys[i];
    const float span = b.time - a.time;
    // With keys at 1 s and 3 s, a time of 1.5 s gives f = 0.25, so yaws of 10 and 50 blend to 20.
    // Yaw is blended as a plain number without wrapping: 350 to 370 turns 20 degrees forward,
    // while 350 to 10 turns 340 back.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return {time, a.position + (b.position - a.position) * f, a.yawDegrees + (b.yawDegrees - a.yawDegrees) * f};
  }
  return keys.back();
}

}  // namespace

bool IModelObject::GetBoneTransformAtFrame(int id, const char* bone, float frame, mtx43& out) const {
  const SMeshDescription* mesh = GetMeshDescription();
  // Writing the test as !(frame >= 0) also refuses NaN, which a plain frame < 0 would let through.
  // On each failing return out is left untouched.
  if (!mesh || !bone || !(frame >= 0.0f) || id < 0 || id >= static_cast<int>(mesh->animations.size())) return false;
  const SMeshAnimation& clip = mesh->animations[static_cast<size_t>(id)];
  const auto found = clip.boneKeys.find(bone);
  if (found == clip.boneKeys.end() || found->second.empty()) return false;
  const std::vector<SMeshBoneKey>& keys = found->second;
  float time = frame / kAnimFramesPerSecond;
  vec3 carried;
  float carriedYaw = 0.0f;
  // A looping clip keeps travelling: whole loops are taken off the time and their movement is
  // added back. For a 2 s clip at 5 s, turns is 2, the time becomes 1 s, and a clip that advances
  // 3 units per loop carries 6. Exactly at the clip's end nothing wraps, so the last pose is still
  // reachable.
  if (clip.loop && time > clip.length) {
    const float turns = std::floor(time / clip.length);
    time -= turns * clip.length;
    const SMeshBoneKey first = BoneKeyAt(keys, 0.0f), last = BoneKeyAt(keys, clip.length);
    carried = (last.position - first.position) * turns;
    carriedYaw = (last.yawDegrees - first.yawDegrees) * turns;
  }
  // A clip that doesn't loop holds its end pose however large the frame is.
  const SMeshBoneKey pose = BoneKeyAt(keys, std::fmin(time, clip.length));
  const float yaw = (pose.yawDegrees + carriedYaw) * kBoneDegreesToRadians;
  mtx43 transform;
  // Rows 0 and 2 are the x and z axes turned about the vertical: at a yaw of 90 degrees they
  // become (0, 0, -1) and (1, 0, 0).
  transform.SetRow(0, vec3(std::cos(yaw), 0.0f, -std::sin(yaw)));
  transform.SetRow(2, vec3(std::sin(yaw), 0.0f, std::cos(yaw)));
  transform.SetRow(3, pose.position + carried);
  out = transform;
  return true;
}

std::vector<IModelObject::SAnimEventMark> IModelObject::GetAnimEvents(int id) const {
  std::vector<SAnimEventMark> marks;
  const SMeshDescription* mesh = GetMeshDescription();
  if (!mesh || id < 0 || id >= static_cast<int>(mesh->animations.size())) return marks;
  for (const SMeshAnimEvent& event : mesh->animations[static_cast<size_t>(id)].events) {
    int type = 0;
    const char* first = event.name.data();
    const char* last = first + event.name.size();
    const auto [end, error] = std::from_chars(first, last, type);
    // Only names that are a whole integer count as marks: "12" gives type 12, while "12a" stops
    // the parse before the end and is skipped, as is a number too large for an int.
    if (event.name.empty() || error != std::errc() || end != last) continue;
    // Event times are in seconds, and marks are given in frames, the unit GetBoneTransformAtFrame
    // takes.
    marks.push_back({event.time * kAnimFramesPerSecond, type});
  }
  return marks;
}

vec3 IModelObject::GetEllipsoid() const {
  const SMeshDescription* mesh = GetMeshDescription();
  const IControlObject* control = GetControlObject();
  if (!mesh || !control) return vec3();
  const vec3 size = mesh->extentsMax - mesh->extentsMin;
  const vec3 scale = control->GetLocalScale();
  // Half of each side after scaling: a box of 2 by 4 by 2 at a scale of 1.5 gives (1.5, 3, 1.5).
  return vec3(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f);
}

// The reverse of GetBoneIDFromMeshElem. If several elements share a bone id, the lowest element
// index wins.
int IModelObject::GetMeshElemFromBoneID(int bone) const {
  // -1 is what every element that is no bone answers.
  if (bone < 0) return -1;
  for (int element = 0; element < GetElementsNumber(); ++element) {
    if (GetBoneIDFromMeshElem(element) == bone) return element;
  }
  return -1;
}

bool IModelObject::GetElementBox(int element, vec3& minimum, vec3& maximum) const {
  if (!HasElement(element)) return false;
  // A box changed by MoveElementBoxSide is kept on this model and hides the mesh's own box, which
  // stays as loaded.
  if (const auto moved = movedBoxes_.find(element); moved != movedBoxes_.end()) {
    minimum = moved->second.first;
    maximum = moved->second.second;
    return true;
  }
  const SMeshElement& box = GetMeshDescription()->elements[static_cast<size_t>(element)];
  minimum = box.boxMin;
  maximum = box.boxMax;
  return true;
}

bool IModelObject::MoveElementBoxSide(int element, int side, float amount) {
  constexpr int kSides = 6;
  vec3 minimum, maximum;
  // GetElementBox runs last and fills both corners with the current box, so successive moves add
  // up.
  if (side < 0 || side >= kSides || !std::isfinite(amount) || !GetElementBox(element, minimum, maximum)) return false;
  vec3& corner = side < 3 ? minimum : maximum;
  // Sides 0 to 2 are the minimum's x, y and z, and 3 to 5 the maximum's. Side 4 gives 4 % 3 = 1,
  // the maximum's y.
  float& value = side % 3 == 0 ? corner.x : side % 3 == 1 ? corner.y : corner.z;
  value += amount;
  // The corners are local copies, so a refused move leaves the stored box as it was. A side may
  // meet the opposite one, making a flat box, but not pass it.
  if (!std::isfinite(value) || minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z) return false;
  movedBoxes_[element] = {minimum, maximum};
  return true;
}

// The answer tells whether the element exists, not whether its block changed.
bool IModelObject::SetAnimBlock(int element, bool enable) {
  if (!HasElement(element)) return false;
  if (enable) {
    animBlocks_.insert(element);
  } else {
    animBlocks_.erase(element);
  }
  return true;
}

// Element names match in any case, as the data spells them both ways.
bool IModelObject::GetAnimXform(int id, const char* element, float frame, mtx43& out) const {
  const SMeshDescription* mesh = GetMeshDescription();
  if (!mesh || !element || id < 0 || id >= static_cast<int>(mesh->animations.size())) return false;
  for (const auto& [bone, keys] : mesh->animations[static_cast<size_t>(id)].boneKeys) {
    // The clip's own spelling of the bone is passed on, not the caller's, so the keyed lookup
    // finds it. If two keys differ only in case, the first in the container's order is used.
    if (strcasecmp(bone.c_str(), element) == 0) return GetBoneTransformAtFrame(id, bone.c_str(), frame, out);
  }
  return false;
}

// The bits above the low 16 are the animation id and the low 16 the element index: 0x00020005 is
// animation 2, element 5. A negative value is refused, since its shift would give a negative
// animation id.
bool IModelObject::GetAnimXform(int packedId, float frame, mtx43& out) const {
  if (packedId < 0) return false;
  const char* element = GetElementName(packedId & 0xFFFF);
  return element && GetBoneTransformAtFrame(packedId >> 16, element, frame, out);
}
