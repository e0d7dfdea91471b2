#include "games/RoriRUR/Game/Network/NetPhantom.h"

#include <strings.h>

#include <cstring>
#include <iterator>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"

CRTTIGameScript<NetPhantom> NetPhantom::s_RTTI("NetPhantom", NetPhantom::kClassId, &NoRTTIFields,
                                               &ModelObject::s_RTTI);

namespace {

// Twist helpers and the footstep track are skeleton elements no bone
// question is about.
constexpr const char* kSkippedBonePrefixes[] = {"bip01 l foretwist", "bip01 r foretwist", "bip01 l uparmtwist",
                                                "bip01 r uparmtwist", "bip01 footsteps"};
constexpr const char* kExtraBones[] = {"hspine", "lclavicle", "rclavicle"};

// The man is posed in four parts: from the root, the spine and each
// shoulder ("Bip01", "Bip01 Spine", "Bip01 R Clavicle", "Bip01 L Clavicle").
constexpr int kChannelElements[NetPhantom::kChannelCount] = {0, 2, 10, 9};

bool StartsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsPhantomBone(const char* name) {
  for (const char* extra : kExtraBones) {
    if (strcasecmp(name, extra) == 0) return true;
  }
  if (!StartsWithNoCase(name, "bip01 ")) return false;
  for (const char* skipped : kSkippedBonePrefixes) {
    if (StartsWithNoCase(name, skipped)) return false;
  }
  return true;
}

}  // namespace

NetPhantom::NetPhantom() {
  m_sMeshName = "Man.msh";
  m_sSkinName = "ArizonaBanditA";
  m_BeingElements.fill(-1);
}

void NetPhantom::OnCreate() {
  ModelObject::OnCreate();
  ClearFlag(kClearedControlFlags);
  SetFlag(kSetControlFlags);
  SetTraceCollType(0);
  SetCollType(0);
  EnableRendering(false);
  DeactivateOnModule();
  const GameBeingAnimations* beings = GameBeingAnimations::GetInstance();
  qrv::string bone;
  for (int i = 0; i < kBeingElementCount; ++i) {
    m_BeingElements[static_cast<size_t>(i)] = GetElementID(beings->GetBoneName(bone, i).c_str());
  }
  for (int i = 0; i < kChannelCount; ++i) {
    m_Channels[static_cast<size_t>(i)].Init(this, m_BeingElements[static_cast<size_t>(kChannelElements[i])]);
  }
  RebuildBoneList();
  WidenBoneBoxes();
}

void NetPhantom::OnCreateEditor() {
  ModelObject::OnCreateEditor();
  ClearFlag(kClearedControlFlags);
  SetFlag(kSetControlFlags);
}

void NetPhantom::RebuildBoneList() {
  m_BoneNames.clear();
  m_BoneElements.clear();
  for (int element = 0; element < GetElementsNumber(); ++element) {
    const char* name = GetElementName(element);
    if (!IsPhantomBone(name)) continue;
    m_BoneNames.emplace_back(name);
    m_BoneElements.push_back(element);
  }
}

void NetPhantom::WidenBoneBoxes() { MoveBodyBoneBoxes(this); }

void NetPhantom::Follow(IGSObject* object) {
  m_Followed = object;
  m_FollowedControl = dynamic_cast<const IControlObject*>(object);
  m_FollowedId = object ? object->GetID() : 0;
}

IGSObject* NetPhantom::GetFollowed() const {
  if (!m_Followed || engine::ObjectManager().FindObjectByID(m_FollowedId) != m_Followed) return nullptr;
  return m_Followed;
}

void NetPhantom::Forget() { Follow(nullptr); }

void NetPhantom::SetFrameMark(int which) {
  if (which >= 0 && which < static_cast<int>(std::size(m_FrameMarks))) m_FrameMarks[which] = true;
}

void NetPhantom::UpdatePhantom() {
  if (!GetFollowed()) return;
  m_BothMarked = m_FrameMarks[0] && m_FrameMarks[1];
  m_FrameMarks[0] = m_FrameMarks[1] = false;
  const IControlObject* control = m_FollowedControl;
  if (!control) return;
  FromUpForwardPos(control->GetUpVector(), control->GetForwardVector(), control->GetWorldPosition());
  vec3 minimum, maximum;
  control->GetMeshExtentsLocal(minimum, maximum);
  SetExtents(minimum, maximum);
}
