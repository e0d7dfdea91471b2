/*
 * Tells whether an object is a control object or a level, reading the last pass's entry before
 * paying for a cast.
 */
#include "platform/engine/level/control_object_memo.h"

#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

IControlObject* CControlObjectMemo::Of(IGSObject* object) {
  const int id = object->GetID();
  const std::type_info* type = &typeid(*object);
  while (cursor_ < previous_.size() && previous_[cursor_].id < id) ++cursor_;
  // Id, address and class must all agree, since a new object may stand at a freed one's address.
  if (cursor_ < previous_.size() && previous_[cursor_].id == id && previous_[cursor_].object == object &&
      previous_[cursor_].type == type) {
    entries_.push_back(previous_[cursor_]);
    return entries_.back().control;
  }
  entries_.push_back(SEntry{object, type, dynamic_cast<IControlObject*>(object), id});
  return entries_.back().control;
}

ILevel* CControlObjectMemo::LevelOfLast() {
  // Of must have been called since Begin, or there is no last entry to read.
  SEntry& last = entries_.back();
  if (!last.levelKnown) {
    last.level = dynamic_cast<ILevel*>(last.object);
    last.levelKnown = true;
  }
  return last.level;
}
