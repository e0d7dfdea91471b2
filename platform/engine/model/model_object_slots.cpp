// Animation slots: side-by-side clips blended by weight. Headless, a slot is
// only what it was asked to play and how strongly it shows on each element.
#include <algorithm>

#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

int IModelObject::CreateAnimSlot(int element, int first, int second, int third) {
  if (!HasElement(element)) return -1;
  SAnimSlot slot;
  slot.element = element;
  // A free slot is reused before the list grows.
  slot.priority[0] = first, slot.priority[1] = second, slot.priority[2] = third;
  // A destroyed slot stands on no element.
  const auto free = std::find_if(animSlots_.begin(), animSlots_.end(), [](const SAnimSlot& s) { return s.element < 0; });
  if (free != animSlots_.end()) {
    *free = slot;
    return static_cast<int>(free - animSlots_.begin());
  }
  animSlots_.push_back(slot);
  return static_cast<int>(animSlots_.size()) - 1;
}

bool IModelObject::DestroyAnimSlot(int slot) {
  if (!GetAnimSlot(slot)) return false;
  // The entry is blanked and not erased, since erasing would shift the later slots and break the
  // numbers callers hold. The fresh value also drops the clip and the element weights.
  animSlots_[slot] = SAnimSlot();
  animSlots_[slot].element = -1;
  return true;
}

bool IModelObject::PlayAnimInSlot(int slot, int id, float startFrame, float endFrame) {
  return PlayAnimEx(slot, id, 0, false, startFrame, endFrame);
}

bool IModelObject::PlayAnimEx(int slot, int id, int repeatCount, bool blendIn, float startFrame, float endFrame) {
  // A negative first frame means that the clip cannot be played; the slot then keeps what it had.
  if (!GetAnimSlot(slot) || GetFirstFrame(id) < 0.0f) return false;
  SAnimSlot& entry = animSlots_[slot];
  entry.animation = id;
  entry.startFrame = startFrame;
  entry.endFrame = endFrame;
  entry.repeatCount = repeatCount;
  entry.blendIn = blendIn;
  entry.frame = startFrame;
  // Counts each start, also of the same clip again. The weights set on the slot are kept across
  // starts.
  ++entry.plays;
  return true;
}

bool IModelObject::SetAnimSlotFrame(int slot, float frame) {
  // A frame can be set only once the slot has been given a clip.
  if (!GetAnimSlot(slot) || animSlots_[slot].animation < 0) return false;
  animSlots_[slot].frame = frame;
  return true;
}

bool IModelObject::SetAnimSlotWeight(int slot, int element, int weight) {
  if (!GetAnimSlot(slot) || !HasElement(element)) return false;
  // Weights run from 0 to 255: 300 is stored as 255 and -5 as 0.
  animSlots_[slot].weights[element] = std::clamp(weight, 0, 255);
  return true;
}

// The common check for the slot methods: null for a number out of range and for a destroyed slot.
// The pointer may go stale when CreateAnimSlot grows the list.
const IModelObject::SAnimSlot* IModelObject::GetAnimSlot(int slot) const {
  return slot >= 0 && slot < GetAnimSlotCount() && animSlots_[slot].element >= 0 ? &animSlots_[slot] : nullptr;
}

int IModelObject::GetAnimSlotWeight(int slot, int element) const {
  const SAnimSlot* entry = GetAnimSlot(slot);
  if (!entry) return 255;
  const auto it = entry->weights.find(element);
  // An element without a weight of its own shows the slot at full strength, 255.
  return it == entry->weights.end() ? 255 : it->second;
}
