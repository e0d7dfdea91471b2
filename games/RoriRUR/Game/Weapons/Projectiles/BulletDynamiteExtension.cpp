/*
 * Lets a larger, unrendered shape ride on a dynamite stick and pass the hits it takes on to it.
 * SetStick is the way on and off: it places a watch on the stick's destruction through the script
 * manager, attaches the extension as a child and settles its visibility. From then on damage runs
 * from OnTakeDamage through Detonate to the stick's Explode, which calls back into Retire before
 * the blast. If the stick is destroyed first, OnGuardedObjectDestroy drops the pointer and
 * schedules the extension's own deletion.
 */
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteExtension.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<BulletDynamiteExtension> BulletDynamiteExtension::s_RTTI("BulletDynamiteExtension",
                                                                         BulletDynamiteExtension::kClassId,
                                                                         &NoRTTIFields, &ModelObject::s_RTTI);

bool BulletDynamiteExtension::s_Hidden = false;

namespace {

constexpr const char* kDynExtMesh = "Grenade.msh";
constexpr uint32_t kDynExtControlFlag = 64;
constexpr uint32_t kDynExtTraceableFlag = 1;
constexpr int kDynExtCollisionType = 1;
const vec3 kDynExtScale(4.0f, 2.0f, 4.0f);

}  // namespace

BulletDynamiteExtension::BulletDynamiteExtension() { m_sMeshName = kDynExtMesh; }

void BulletDynamiteExtension::OnCreate() {
  ModelObject::OnCreate();
  if (IsObjectOnSomeMovie()) SetGSOFlags(1);
  SetPhysicsType(0, "", false);
  SetFlag(kDynExtControlFlag);
  SetEllipsoidNoExtents(1.0f, 1.0f, 0.0f);
  m_LocalScale = kDynExtScale;
  SetLocalScale(m_LocalScale);
  SetCollType(kDynExtCollisionType);
  SetTraceCollType(kDynExtCollisionType);
  SetFlag(kDynExtTraceableFlag);
  EnableRendering(false);
  // Made while the game runs, it goes into a save like the stick it rides.
  SetMarks(SaveMarks::kSaveable);
}

void BulletDynamiteExtension::OnDestroy() {
  SetStick(nullptr);
  ModelObject::OnDestroy();
}

// The pair is named by the current m_Stick, so this has to be called with false before m_Stick
// changes and with true afterwards. Without a stick or a script manager it does nothing.
void BulletDynamiteExtension::GuardStick(bool guard) {
  CKelvoScriptManager* manager = GetScriptManager();
  if (!m_Stick || !manager) return;
  if (guard) {
    manager->AddGuardedPair(m_Stick, this);
  } else {
    manager->RemoveGuardedPair(m_Stick, this);
  }
}

void BulletDynamiteExtension::SetStick(BulletDynamiteStick* stick) {
  if (stick == m_Stick) return;
  DetachFromParent();
  GuardStick(false);
  m_Stick = stick;
  if (m_Stick) {
    GuardStick(true);
    m_Stick->AttachChild(this);
    // Position, direction and scale are set after AttachChild, so that they apply under the new
    // parent.
    SetLocalPosition(vec3(0.0f, 0.0f, 0.0f));
    SetWorldDir(vec3(0.0f, 0.0f, 1.0f));
    SetLocalScale(m_LocalScale);
  }
  RefreshVisibility();
}

void BulletDynamiteExtension::OnGuardedObjectDestroy(IGSObject* object) {
  // The second test keeps a null object from matching an extension that has no stick.
  if (object == m_Stick && m_Stick) {
    // Nothing is left to ride on or to set off: the extension goes with it.
    m_Stick = nullptr;
    DetachFromParent();
    DeactivateOnModule();
    // The deletion is scheduled rather than done inside the notification, because the base class
    // still has to handle the call below. During level shutdown nothing is scheduled.
    if (!IsLevelShutdown()) CallMethodIn(&g_GameObjectDeleteMethod, 0.0f);
  }
  ModelObject::OnGuardedObjectDestroy(object);
}

void BulletDynamiteExtension::Detonate() {
  DeactivateOnModule();
  if (m_Stick) m_Stick->Explode();
}

void BulletDynamiteExtension::SetHidden(bool hidden) {
  // Without a stick the extension stays off its module even when hidden is false, yet the flag is
  // still stored. Just this instance moves here; another one takes up the new value at its own
  // next RefreshVisibility.
  if (hidden || !m_Stick) {
    DeactivateOnModule();
  } else {
    ActivateOnModule();
  }
  s_Hidden = hidden;
}

void BulletDynamiteExtension::RefreshVisibility() { SetHidden(s_Hidden); }

void BulletDynamiteExtension::Retire() {
  DeactivateOnModule();
  ClearFlag(kDynExtTraceableFlag);
}

// The amount is tested as !(amount > 0), which turns away NaN as well as zero and negative damage.
void BulletDynamiteExtension::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                           const vec3& direction, int element) {
  (void)damageType, (void)attacker, (void)point, (void)direction, (void)element;
  // A hit on the wider shape is a hit on the stick; where the game is
  // decided, and only on a stick still burning.
  if (!(amount > 0.0f) || !m_Stick || !m_Stick->IsFuseBurning() || m_Stick->HasExploded()) return;
  if (!engine::Network().IsServer()) return;
  Detonate();
}

// Load reads in exactly this order: base data, stick reference, scale, hidden byte.
void BulletDynamiteExtension::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  SgSaveObjectRef(&chunk, m_Stick);
  ISGChunk* c = chunk.GetChunk();
  c->WriteVec3(m_LocalScale);
  c->WriteByte(s_Hidden ? 1 : 0);
}

void BulletDynamiteExtension::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  // The watch on the stick held before loading has to go while m_Stick still names it. If the
  // loaded reference turns out null, the later GuardStick(true) does nothing.
  GuardStick(false);
  // A reference to anything but a stick rides on nothing.
  m_Stick = dynamic_cast<BulletDynamiteStick*>(SgLoadObjectRef(&chunk));
  GuardStick(true);
  ISGChunk* c = chunk.GetChunk();
  m_LocalScale = c->ReadVec3();
  s_Hidden = c->ReadByte() != 0;
}

void BulletDynamiteExtension::DescribeState(std::string& out) {
  // Thrown sticks have no names: the stick is told by its number.
  char stick[24] = "none";
  if (m_Stick) std::snprintf(stick, sizeof stick, "%d", m_Stick->GetID());
  char text[160];
  std::snprintf(text, sizeof text, "stick=%s %s hidden=%d scale=(%.1f,%.1f,%.1f)", stick,
                IsActiveOnModule() ? "on" : "off", s_Hidden ? 1 : 0,
                static_cast<double>(m_LocalScale.x), static_cast<double>(m_LocalScale.y),
                static_cast<double>(m_LocalScale.z));
  out += text;
}
