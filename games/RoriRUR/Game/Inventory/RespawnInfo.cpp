/*
 * Takes a snapshot of the source's place, directions and class, so the pointer to the source is
 * not kept.
 */
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"

#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"

RespawnObjectCopyInfo::RespawnObjectCopyInfo(IControlObject* source, int32_t count, float delay)
    : m_Count(count), m_Delay(delay) {
  if (!source) {
    m_Position = vec3(0.0f, 0.0f, 0.0f);
    m_Forward = vec3(0.0f, 0.0f, 1.0f);
    m_Up = vec3(0.0f, 1.0f, 0.0f);
    return;
  }
  m_Position = source->GetWorldPosition();
  m_Forward = source->GetForwardVector();
  m_Up = source->GetUpVector();
  // A source that is no CRTTIObject leaves the class null, as does a missing source.
  const auto* object = dynamic_cast<const CRTTIObject*>(source);
  m_Class = object ? object->GetRTTI() : nullptr;
}
