#pragma once
// Registration helpers shared by the parameter classes: every single target
// is a compressed reference, every flag a compressed bool, lists and floats
// are plain.

#include "foundation/qrv_vector.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/FieldHelpers.h"

enum class EMotionSpeeds : int;

namespace param_fields {

template <typename Owner, typename T>
void Ref(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& face, const char* name, const char* descriptor) {
  fields.template Pointer<T>(member, face, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

template <typename Owner, typename T>
void List(RTTIFields<Owner>& fields, qrv::vector<T*> Owner::*member, CRTTI& face, const char* name,
          const char* descriptor) {
  fields.template Pointers<qrv::vector<T*>, T>(member, face, name, descriptor);
}

using script_fields::Flag;

template <typename Owner>
void Float(RTTIFields<Owner>& fields, float Owner::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldFloat>(member, name, descriptor);
}

// The record a reference to a class of a later part of the game is typed
// by: the class once it is registered, until then any game object.
inline CRTTI& ClassOrGameObject(const char* className) {
  CRTTI* record = engine::rtti::FindClassByName(className);
  return record ? *record : GameObject::s_RTTI;
}

// The motion speeds as every speed field lists them.
template <typename Owner>
void MotionSpeedField(RTTIFields<Owner>& fields, EMotionSpeeds Owner::*member, const char* name,
                      const char* descriptor) {
  fields.template EnumValue<EMotionSpeeds>(
      member, name, descriptor,
      {{0, "EMotionSpeeds::_STILL", ""},        {1, "EMotionSpeeds::_SWIM", ""},
       {2, "EMotionSpeeds::_CRAWL", ""},        {3, "EMotionSpeeds::_DUCK", ""},
       {4, "EMotionSpeeds::_WALK", ""},         {5, "EMotionSpeeds::_RUN", ""},
       {6, "EMotionSpeeds::_HIDEOUT_RUN", ""},  {8, "EMotionSpeeds::_HORSE_STILL", ""},
       {9, "EMotionSpeeds::_HORSE_WALK", ""},   {10, "EMotionSpeeds::_HORSE_TROT", ""},
       {11, "EMotionSpeeds::_HORSE_GALLOP", ""}, {12, "EMotionSpeeds::_HORSE_CANTER", ""}});
}

}  // namespace param_fields
