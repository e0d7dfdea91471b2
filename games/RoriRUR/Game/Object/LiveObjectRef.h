#pragma once
// An engine object a holder uses but does not own, and that may be deleted
// first (a level deletes its objects newest first; a racer may be gone before
// a timer hands it on): kept with its id, answered only while that id still
// names it.

#include "platform/engine/core/gs_object.h"

// Whether `object`, taken while it lived, is still the live object under `id`.
// Only compares the address: a dead object is never read.
bool IsLiveObjectRef(const IGSObject* object, int id);

template <typename T>
class LiveObjectRef {
 public:
  void Set(T* object) {
    object_ = object;
    engineObject_ = object;
    id_ = object ? object->GetID() : 0;
  }
  T* Get() const { return object_ && IsLiveObjectRef(engineObject_, id_) ? object_ : nullptr; }
  // An object was given and has been deleted since.
  bool IsLost() const { return object_ && !Get(); }
  LiveObjectRef& operator=(T* object) {
    Set(object);
    return *this;
  }

 private:
  T* object_ = nullptr;
  // Taken while the object lives: reaching the engine object of a dead one
  // would read it (a virtual base).
  const IGSObject* engineObject_ = nullptr;
  int id_ = 0;
};
