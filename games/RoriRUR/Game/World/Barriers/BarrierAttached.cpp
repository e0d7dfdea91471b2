/*
 * Moves a barrier to another object's place in each post-update, copying that object's orientation
 * too unless the initial one is kept. Once created or loaded, the barrier remembers its local
 * scale and leaves its scene parent, so the object in cParent is what drives it from then on. The
 * post-update handler is registered on module activation.
 */
#include "games/RoriRUR/Game/World/Barriers/BarrierAttached.h"

#include <cstdio>

#include "platform/engine/core/scheduler.h"

CRTTIGameScript<BarrierAttached> BarrierAttached::s_RTTI("BarrierAttached", BarrierAttached::kClassId,
                                                         &BarrierAttached::RegisterFields, &Barrier::s_RTTI);

void BarrierAttached::RegisterFields() {
  RTTIFields<BarrierAttached> fields(s_RTTI);
  fields.Pointer<ControlObject>(&BarrierAttached::cParent, ControlObject::s_RTTI, "cParent",
                                "f:EDIT;e:BROWSE_OBJECT;c:BARRIER;d:Object controlling barriers' position;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&BarrierAttached::bMaintainInitialOrientation, "bMaintainInitialOrientation",
                               "f:EDIT;c:BARRIER;d:When true, only position of barrier is changed;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void BarrierAttached::OnPostCreate() {
  Barrier::OnPostCreate();
  KeepScaleAndDetach();
}

void BarrierAttached::OnActivateOnModule() {
  Barrier::OnActivateOnModule();
  RegisterFrameHandler(kPostUpdateHandler);
}

void BarrierAttached::PostLoad() {
  // The barrier's own state first: its enabled flag decides its activation.
  Barrier::PostLoad();
  KeepScaleAndDetach();
}

void BarrierAttached::KeepScaleAndDetach() {
  // The scale is read before detaching, while it is still the one relative to the scene parent.
  m_LocalScale = GetLocalScale();
  if (GetParent()) DetachFromParent();
}

void BarrierAttached::OnPostUpdate() {
  Barrier::OnPostUpdate();
  // Without a controlling object the barrier stays where it is.
  if (!cParent) return;
  const vec3 position = cParent->GetWorldPosition();
  if (bMaintainInitialOrientation) {
    SetWorldPosition(position);
    return;
  }
  FromUpForwardPos(cParent->GetUpVector(), cParent->GetForwardVector(), position);
  // The up and forward directions and the position carry no scale of the barrier's own, so the
  // kept one is put back after the transform is rebuilt.
  SetLocalScale(m_LocalScale);
}

void BarrierAttached::DescribeState(std::string& out) {
  Barrier::DescribeState(out);
  char text[96];
  // The name is cut at 48 characters, which keeps the whole text within the buffer.
  std::snprintf(text, sizeof text, " parent=%.48s", cParent ? cParent->GetName() : "none");
  out += text;
}
