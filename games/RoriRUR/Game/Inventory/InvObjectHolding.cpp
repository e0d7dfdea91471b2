// The item in the hands of its holder: taking, holsters, hands, dropping,
// throwing, annihilating thrown-away items and hiding for respawn.

#include <cstdlib>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

constexpr uint32_t kInvHoldAttachSet = 0xB8000;
constexpr uint32_t kInvHoldAttachClear = 0x40000009u;
constexpr uint32_t kInvHoldStowClear = 0x400B8009u;
constexpr uint32_t kInvHoldWorldSet = 0xB8009;
constexpr uint32_t kInvHoldPoseFlag = 4;
constexpr uint32_t kInvHoldThrowFlag = 1;
constexpr float kInvHoldThrowReach = 250.0f;
constexpr float kInvHoldThrowSpin = 1.5f;
// Beyond this far from the player a thrown item nobody sees is gone.
constexpr float kInvHoldSightRange = 5000.0f;
constexpr float kInvHoldCheckMin = 1.33f;
constexpr float kInvHoldCheckMax = 2.0f;
constexpr float kInvHoldCheckFirst = 60.0f;
constexpr float kInvHoldThrowLife = 600.0f;
constexpr int kInvHoldDroppedPhysics = 4;

int InvHoldElement(const IModelObject* model, const char* name) {
  if (!model) return -1;
  const int element = model->GetElementID(name);
  return element >= 0 ? element : -1;
}

// The first of the names the model has, -1 for none.
int InvHoldFirstElement(const IModelObject* model, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const int element = InvHoldElement(model, name);
    if (element >= 0) return element;
  }
  return -1;
}

bool InvHoldIsNetGame() { return g_pGame && g_pGame->IsNetGame(); }
bool InvHoldIsServer() { return !g_pGame || !g_pGame->IsNetGame() || g_pGame->IsServer(); }

}  // namespace

void InvObject::SetHolder(ModelObject* pawn) {
  // Setting the present holder again does nothing, so previousHolder is not overwritten with the
  // same pawn.
  if (pawn == holder) return;
  CKelvoScriptManager* scripts = GetScriptManager();
  // The old pair has to go while the field still names the old holder; the new pair is added once
  // it names the new one.
  if (holder && scripts) scripts->RemoveGuardedPair(holder, this);
  previousHolder = holder;
  holder = pawn;
  ChangeNetOwner(holder ? holder->GetNetOwner() : -1);
  // A held item goes where its holder goes; only a lying one sends its place.
  if (InvHoldIsNetGame()) EnablePositionNativeReplication(holder == nullptr);
  if (holder && scripts) scripts->AddGuardedPair(holder, this);
}

void InvObject::DetachUnlessKept() {
  if (!keepAttachment) DetachFromParent();
}

// Hangs the item so that its own element meets the holder's. The element's position in item space
// is negated and becomes the local offset: an element at (0, 0, 10) gives a local translation of
// (0, 0, -10). The rotation is identity, so the item turns with the holder's element.
void InvObject::AttachToHolderElement(int ownElement, int holderElement) {
  DetachUnlessKept();
  SetFlag(kInvHoldAttachSet);
  ClearFlag(kInvHoldAttachClear);
  if (holder) {
    // Kept aside because SetLocalMatrix overwrites the scale along with the rest of the local
    // matrix.
    const vec3 scale = GetLocalScale();
    vec3 offset;
    if (ownElement >= 0) offset = PointWorldToLocal(GetElementWorldMatrix(ownElement).GetRow(3));
    holder->AttachChildToMeshElement(this, holderElement, false);
    mtx43 local;
    local.SetIdentity();
    local.SetRow(3, vec3() - offset);
    SetLocalMatrix(local);
    SetLocalScale(scale);
  }
  ActivateOnModule();
  EnableRendering(true);
  ChangePhysicsType(0);
}

// Holds the item on the first frame of the named pose, or of "null" when the named one is absent.
// With neither, the pose flag stays set and no frame is applied.
void InvObject::PlayPose(const char* name) {
  StopAnim();
  ResetAnimState();
  SetFlag(kInvHoldPoseFlag);
  if (!HasAnim(name)) name = "null";
  if (!HasAnim(name)) return;
  ClearFlag(kInvHoldPoseFlag);
  SetFrame(name, 0.0f);
}

void InvObject::PlayGroundPose() { PlayPose("ground"); }
void InvObject::PlayHandPose(int hand) { PlayPose(hand == -1 ? "holder" : "hand"); }

void InvObject::Stow() {
  ClearFlag(kInvHoldStowClear);
  DetachFromParent();
  // Lights stay on the item; anything else hung on it goes.
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children) {
    auto* object = dynamic_cast<GameObject*>(child);
    if (object && object->IsLightObject()) continue;
    child->DetachFromParent();
  }
  DeactivateOnModule();
  EnableRendering(false);
  ChangePhysicsType(0);
  SetWorldPosition(vec3());
}

// The first name the model has wins, so skeletons of either naming work. On -1 the hand methods
// stow the item instead.
int InvObject::FindHandElement(int hand) const {
  if (!holder) return -1;
  if (hand == 0) return InvHoldFirstElement(holder, {"Right_hand", "Bip01 R Hand"});
  if (hand == 1) return InvHoldFirstElement(holder, {"Left_hand", "Bip01 L Hand"});
  return -1;
}

// Only weapon types 2 and 11 get a holster; for others -1 makes PutAway stow the item. With
// kHolsterEither, side 1 asks for "HolsterL" and any other value for "HolsterR", so the
// PutAway(-1) in TakeInto tries the right side and then "Holster".
int InvObject::FindHolsterElement(IModelObject* holderModel, int side) const {
  const int type = GetWeaponType();
  if (!holderModel || (type != 2 && type != 11)) return -1;
  int element = -1;
  switch (holsterKind) {
    case kHolsterRight:
      element = InvHoldElement(holderModel, "HolsterR");
      break;
    case kHolsterLeft:
      element = InvHoldElement(holderModel, "HolsterL");
      break;
    case kHolsterEither:
      element = InvHoldElement(holderModel, side == 1 ? "HolsterL" : "HolsterR");
      if (element < 0) element = InvHoldElement(holderModel, "Holster");
      break;
    default:
      return -1;
  }
  // Tested on the element finally chosen: a hidden "HolsterR" gives -1 without a try at "Holster".
  if (element >= 0 && holderModel->IsElementHidden(element)) return -1;
  return element;
}

int InvObject::GetOwnHolsterElement() const { return InvHoldElement(this, "Holster"); }

int InvObject::GetOwnHolderElement(int side) const {
  int element = -1;
  if (side == 0) element = InvHoldElement(this, "HolderR");
  if (side == 1) element = InvHoldElement(this, "HolderL");
  if (element < 0) element = InvHoldFirstElement(this, {"Holder", "DBowHolder"});
  // Unlike GetOwnHolsterElement this never gives -1: element 0 stands in, so there is an element
  // to measure the hand offset from.
  return element >= 0 ? element : 0;
}

void InvObject::StopThrowAwayTimers() {
  DisableCallMethod(&g_InvObjectThrowAwayCheckMethod);
  DisableCallMethod(&g_InvObjectAnihilateAfterThrowMethod);
}

void InvObject::StartThrowAwayTimers() {
  CallMethodEvery(&g_InvObjectThrowAwayCheckMethod, RandomFloatInRange(kInvHoldCheckMin, kInvHoldCheckMax),
                  kInvHoldCheckFirst);
  CallMethodIn(&g_InvObjectAnihilateAfterThrowMethod, kInvHoldThrowLife);
}

// The last step of PutAway and of both hand methods. Attaching has just activated and shown the
// item, which must not last if the holder is itself inactive. The timers stop because a carried
// item no longer counts as thrown away.
void InvObject::PullOut() {
  if (holder && !holder->IsActiveOnModule()) Disappear(nullptr);
  StopThrowAwayTimers();
}

void InvObject::PutAway(int side) {
  // The pose comes first because AttachToHolderElement measures the item's own element in whatever
  // pose is in force.
  PlayHandPose(-1);
  const int holster = FindHolsterElement(holder, side);
  if (holster < 0) {
    Stow();
  } else {
    AttachToHolderElement(GetOwnHolsterElement(), holster);
  }
  PullOut();
}

void InvObject::AttachToRightHand() {
  if (!holder) return;
  PlayHandPose(0);
  const int hand = FindHandElement(0);
  if (hand < 0) {
    Stow();
  } else {
    AttachToHolderElement(AttachesByRoot() ? -1 : GetOwnHolderElement(0), hand);
  }
  PullOut();
}

void InvObject::AttachToLeftHand() {
  if (!holder) return;
  PlayHandPose(1);
  const int hand = FindHandElement(1);
  if (hand < 0) {
    Stow();
  } else {
    AttachToHolderElement(AttachesByRoot() ? -1 : GetOwnHolderElement(1), hand);
  }
  PullOut();
}

void InvObject::PutIntoWorld(bool enablePhysics) {
  DetachUnlessKept();
  ActivateOnModule();
  EnableRendering(true);
  SetFlag(kInvHoldWorldSet);
  OnPutIntoWorld();
  SetDropPhysics(enablePhysics);
}

// Either way the item ends with the dropped physics type and a body; with enable false that body
// is switched off.
void InvObject::SetDropPhysics(bool enable) {
  if (!enable) ChangePhysicsType(0);
  SetPhysicsType(kInvHoldDroppedPhysics, m_sPhysicsScript.c_str(), true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->CreateBody();
  bind->Enable(enable);
}

void InvObject::PlaceInWorld(bool enablePhysics) {
  PlayGroundPose();
  PutIntoWorld(enablePhysics);
}

bool InvObject::TakeBy(IUsingActor* user, int slot, bool flag) {
  auto* pawn = dynamic_cast<ModelObject*>(user);
  if (!pawn) return false;
  return TakeInto(pawn, slot, -1, true, flag);
}

// With noAttach the holder, timers and sound are left alone and only AddItem's answer comes back.
// Otherwise a successful add also puts the item on the pawn.
bool InvObject::TakeInto(ModelObject* pawn, int slot, int slotHint, bool playSound, bool noAttach) {
  auto* inventory = dynamic_cast<IInventoryHolder*>(pawn);
  if (!inventory) return false;
  const int previousSlot = inventory->GetCurrentSlot();
  if (slot >= 0) inventory->SetCurrentSlot(slot);
  const bool added = inventory->AddItem(this, slotHint, noAttach);
  // Put back whether or not the item was accepted, so the requested slot is current only during
  // AddItem.
  inventory->SetCurrentSlot(previousSlot);
  if (noAttach || !added) return added;
  // Reached only after a successful add, so a refused item keeps its removal timers running.
  DisableCallMethod(&g_InvObjectAnihilateMethod);
  StopThrowAwayTimers();
  if (playSound && !Weapon::AreSoundsMuted() && inventory->ItemSoundsAllowed() && !pickupSound.empty())
    PlaySound2D(pickupSound.c_str(), false, 1.0f, 0.0f, 0.0f, 0);
  if (GetLevel()) {
    // Must precede PutAway, which looks for a holster on the holder.
    SetHolder(pawn);
    PutAway(-1);
    DeleteItemFXes();
    OnTaken();
  }
  if (bPhysicsDisableUntilTake) {
    m_bWakeUpEnabled = true;
    ApplyWakeUpEnabled();
  }
  return true;
}

bool InvObject::TryAutoUse(ModelObject* pawn, int hand) {
  if (!pawn || bDisableAutoUse || m_ForSale) return false;
  const int useType = hand == 0 ? kUseTakeHand0 : (hand == 1 ? kUseTakeHand1 : kUseTakeSpecial);
  auto* user = dynamic_cast<IUsingActor*>(pawn);
  if (!user || !user->AcceptsUseOf(this, useType)) return false;
  if (!CanUseNow(user, useType)) return false;
  Use(user, useType);
  ReleaseFromSpawner();
  return true;
}

void InvObject::Drop(bool throwIt) {
  if (!holder) return;
  ModelObject* former = holder;
  IInventoryHolder* inventory = GetInventoryHolder();
  const int ownElement = InvHoldFirstElement(this, {"Holder", "DBowHolder"});
  // Read now, because detaching and the ground pose below can both move the element.
  const mtx43 elementWorld = GetElementWorldMatrix(ownElement);
  int handState = -1;
  if (inventory) {
    if (IsWeapon()) inventory->OnWeaponLost(dynamic_cast<Weapon*>(this));
    // The slot and its hand state are asked for before RemoveItem, while the inventory still lists
    // the item.
    const int slot = inventory->GetSlotIndexOf(this);
    if (slot == 0 || slot == 1) handState = inventory->GetHandState(slot);
    inventory->RemoveItem(this);
  }
  PlaceInWorld(throwIt);
  // Keep the holder element where it was in the world.
  if (ownElement >= 0) {
    // If the element was at height 120 and the ground pose brings it to 100, the whole item moves
    // by +20.
    const vec3 shift = elementWorld.GetRow(3) - GetElementWorldMatrix(ownElement).GetRow(3);
    SetWorldPosition(GetWorldPosition() + shift);
  }
  if (throwIt && InvHoldIsServer()) Throw(former, holsterKind, handState);
  SetHolder(nullptr);
}

void InvObject::Throw(ModelObject* formerHolder, int holsterKind, int handState) {
  (void)handState;
  auto* inventory = dynamic_cast<IInventoryHolder*>(formerHolder);
  if (!inventory) return;
  // The flag is lowered only while the inventory works out the velocity, and comes back only if it
  // was set before.
  const bool hadFlag = IsFlagSet(kInvHoldThrowFlag);
  ClearFlag(kInvHoldThrowFlag);
  const vec3 velocity = inventory->GetThrowVelocity(holsterKind);
  if (hadFlag) SetFlag(kInvHoldThrowFlag);
  const vec3 position = GetWorldPosition();
  const vec3 toPawn = position - formerHolder->GetWorldPosition();
  // An item at exactly the world origin, or more than 250 from the pawn, starts from the
  // inventory's throw position. One 200 away is thrown from where it is; one 300 away is moved
  // first.
  if ((position.x == 0.0f && position.y == 0.0f && position.z == 0.0f) || toPawn.Length() > kInvHoldThrowReach)
    SetWorldPosition(inventory->GetThrowStartPosition());
  if (GetPhysicsType() != kInvHoldDroppedPhysics) SetDropPhysics(true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetBodyVelocity(0, velocity);
  const float spinX = RandomFloatInRange(-kInvHoldThrowSpin, kInvHoldThrowSpin);
  const float spinY = RandomFloatInRange(-kInvHoldThrowSpin, kInvHoldThrowSpin);
  const float spinZ = RandomFloatInRange(-kInvHoldThrowSpin, kInvHoldThrowSpin);
  bind->SetBodyAngularVelocity(0, vec3(spinX, spinY, spinZ));
  if (m_fMass > 0.0f) bind->SetMass(m_fMass);
}

// Reads the value as text from the first GameMode object of the level: "30" gives 30.0. The result
// is -1 when the class, level, script manager, mode object or text is lacking.
float InvObject::GetTimeToAnihilateThrownObjects() const {
  CRTTI* modeClass = engine::rtti::FindClassByName("GameMode");
  ILevel* level = GetLevel();
  CKelvoScriptManager* scripts = GetScriptManager();
  if (!modeClass || !level || !scripts) return -1.0f;
  const std::vector<IGSObject*> modes = level->GetObjectsOfClass(modeClass);
  if (modes.empty()) return -1.0f;
  const qrv::string value = scripts->GetMemberValue(modes.front(), "m_TimeToAnihilateThrownObjects");
  return value.empty() ? -1.0f : static_cast<float>(std::atof(value.c_str()));
}

// Has three endings. On a network server with copies left the item hides; in a network game, or
// without GSO flag bit 0, it is deleted; otherwise the object lives on, inactive and with its mesh
// replaced by "nomesh.msh".
void InvObject::Anihilate() {
  StopThrowAwayTimers();
  // A used item with copies to come hides until its return instead.
  if (HideUntilRespawn()) return;
  if (InvHoldIsNetGame() || (GetGSOFlags() & 1u) == 0) {
    if (g_pObjectManager) g_pObjectManager->DeleteObject(this);
    return;
  }
  ReleaseFromSpawner();
  StopPushSound();
  DeleteAttachedFXes();
  OnDestroy();
  DeactivateOnModule();
  SetSkinName("default");
  SetSkin();
  m_sMeshName = "nomesh.msh";
  ChangeMesh("nomesh.msh", this);
}

void InvObject::AnihilateAfterThrowAwayCheck() {
  // An item on screen stays, however far; off screen it goes once the viewer
  // is out of reach, or when nobody is watching at all.
  ILevel* level = GetLevel();
  if (level && GetLastVisibleFrame() == level->GetRenderCounter()) return;
  const IBaseCamera* viewer = level ? level->GetCurrentViewer() : nullptr;
  if (viewer) {
    const vec3 offset = viewer->GetPosition() - GetWorldPosition();
    const float squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    // Compared as squares: offsets of 3000 and 4000 on two axes give 25,000,000, which equals 5000
    // squared and is not below it, so the item goes.
    if (squared < kInvHoldSightRange * kInvHoldSightRange) return;
  }
  Anihilate();
}

// Runs on the server through HideUntilRespawn and on clients through OnMessage. Drop comes first
// so that the inventory lets go of the item, and does nothing when there is no holder. Switching
// physics off afterwards ends any throw that Drop began.
void InvObject::HideForRespawn() {
  ClearInUse();
  Drop(true);
  ChangePhysicsType(0);
  StopBurning();
  if (IsCarried()) DetachFromCarrier();
  Disappear(nullptr);
}

// Does not choose a place: ReturnAfterUse and OnMessage deal with the position before calling. The
// item comes back with its body switched off, so it lies still.
void InvObject::ShowAfterRespawn() {
  Appear(nullptr);
  Extinguish(false);
  fHealth = GetInitialHealth();
  m_fFlammability *= RandomFloatInRange(0.9f, 1.1f);
  m_fFireFadeOutCoeff *= RandomFloatInRange(0.9f, 1.1f);
  if (m_fFireFadeOutCoeff < 0.0f) m_fFireFadeOutCoeff = -m_fFireFadeOutCoeff;
  SetupMeshPartClothes(true, bEnableMPCOnStart);
  RecreatePhysics();
  ActivateOnModule();
  ClearInUse();
  PlaceInWorld(false);
}
