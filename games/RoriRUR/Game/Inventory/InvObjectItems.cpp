/*
 * Registers the creatable item and runs the ammunition box around one amount, m_Count. SetAmmo
 * keeps that amount in range and picks the skin, while taking goes from HandleUse through
 * TakeSpecial to the pawn's inventory, which does the actual transfer. When a box dies on a
 * network server, a message makes the clients run Die as well. The count can also travel in a
 * message of its own, and is stored in a save chunk after the base item's data.
 */
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<InvObjectInst> InvObjectInst::s_RTTI("InvObjectInst", InvObjectInst::kClassId, &NoRTTIFields,
                                                     &InvObject::s_RTTI);
CRTTIGameScript<Ammo> Ammo::s_RTTI("Ammo", Ammo::kClassId, &Ammo::RegisterFields, &InvObjectInst::s_RTTI);

namespace {
constexpr uint32_t kAmmoCollideBits = 0x250;
constexpr uint32_t kAmmoControlFlag = 0x100000;
constexpr int kAmmoPawnUseTypeFull = 3;
constexpr int kAmmoPawnUseTypeNone = 1;
constexpr int kAmmoPawnUseTypeNoMoney = 5;
// Ammunition news comes only from the server's connection.
constexpr int kAmmoServerOwner = 0;
}  // namespace

void Ammo::RegisterFields() {
  // Boxes a level places are the same object on every peer: a box used up
  // on the server goes (and comes back) on the clients too.
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  RTTIFields<Ammo> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&Ammo::m_Capacity, "m_Capacity", "f:EDIT;c:AMMO;d:Max ammo;");
  fields.Value<CRTTIFieldInt>(&Ammo::m_Count, "m_Count", "f:EDIT;c:AMMO;d:Start ammo;");
}

Ammo::Ammo() {
  itemName = "Ammo";
  displayName = "Generic Ammo";
  pickupSound = "Data/Sounds/PickupAmmo";
  qualityValue = 1;
  m_ActiveVisibleElementsParam = "-1,20,";
  sMeshPartClothScript = "";
  // Only narrows the mask: a bit of 0x250 that the base constructor left clear stays clear.
  collideMask &= kAmmoCollideBits;
}

// With capacity 12, an amount of 15 becomes 12 with the default skin, while 5 stays 5 and shows
// "open" if the mesh has that skin.
void Ammo::SetAmmo(int amount) {
  if (amount < 1) {
    amount = 0;
  } else if (amount >= m_Capacity) {
    amount = m_Capacity;
  }
  m_Count = amount;
  const bool open = amount < m_Capacity && SkinExists("open");
  SetSkinName(open ? "open" : "default");
  SetSkin();
}

void Ammo::OnCreate() {
  InvObject::OnCreate();
  SetFlag(kAmmoControlFlag);
  SetAmmo(m_Count);
  // Taken after SetAmmo, so it is already in range: a level's 30 in a box of capacity 21 is
  // remembered as 21.
  startCount = m_Count;
}

void Ammo::ShowAfterRespawn() {
  InvObjectInst::ShowAfterRespawn();
  SetAmmo(startCount);
}

void Ammo::DescribeState(std::string& out) {
  InvObjectInst::DescribeState(out);
  out += " ammo=" + std::to_string(m_Count) + "/" + std::to_string(m_Capacity);
}

bool Ammo::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  switch (type) {
    case kUseTake:
    case kUseTakeSpecial:
    case kUseTakeHand0:
    case kUseTakeHand1:
    case kUseBuy:
      return TakeSpecial(player, queryOnly);
    default:
      return InvObject::HandleUse(player, type, queryOnly);
  }
}

bool Ammo::TakeSpecial(IUsingActor* user, bool flag) {
  auto* pawn = dynamic_cast<GameObject*>(user);
  auto* inventory = dynamic_cast<IInventoryHolder*>(user);
  if (!pawn || !pawn->IsPawn() || !inventory || !inventory->AcceptsItems()) return false;
  if (!inventory->TakeAmmoFrom(this)) return false;
  if (!flag) ReleaseFromSpawner();
  return true;
}

// Carrying none gives 1 before price is looked at. Money matters only for a box on sale to a pawn
// partly stocked: at cost 5, having 4 gives 5 (no money) and having 5 gives 3.
int Ammo::GetPawnUseType(IGSObject* user) {
  auto* pawn = dynamic_cast<GameObject*>(user);
  auto* inventory = dynamic_cast<IInventoryHolder*>(user);
  if (!pawn || !pawn->IsPawn() || !inventory) return kAmmoPawnUseTypeFull;
  const int carried = inventory->GetAmmoAmount(ammoKind);
  if (carried <= 0) return kAmmoPawnUseTypeNone;
  if (carried == inventory->GetAmmoMaximum(ammoKind)) return kAmmoPawnUseTypeFull;
  if (!m_ForSale) return kAmmoPawnUseTypeFull;
  if (inventory->GetMoney() < GetCost()) return kAmmoPawnUseTypeNoMoney;
  return kAmmoPawnUseTypeFull;
}

bool Ammo::IsWithinDistance(IUsingActor* player, float distance) const {
  // A dead box stays as a hidden object, so it has to be out of reach at every distance.
  if (IsDead()) return false;
  return InvObject::IsWithinDistance(player, distance);
}

void Ammo::Die() {
  ActorSinglePhysics::Die();
  StopPushSound();
  EnableRendering(false);
  DeactivateOnModule();
  ReleaseFromSpawner();
  // Clients reach Die through OnAmmoGone; the server test keeps them from sending the news on
  // again.
  if (g_pGame && g_pGame->IsNetGame() && g_pGame->IsServer()) SendAmmoGone();
}

void Ammo::SendAmmoGone() {
  if (!MessageNew(kMessageAmmoGone)) return;
  engine::Network().SendToAll();
}

void Ammo::OnAmmoGone() {
  // The message carries no data, so one that does not end here is ignored and the box stays.
  if (!engine::Network().EndMessageRead()) return;
  Die();
}

void Ammo::SendAmmoCount() {
  if (!MessageNew(kMessageAmmoCount)) return;
  WriteAmmoCount();
  engine::Network().SendToAll();
}

void Ammo::OnAmmoCount() {
  const int kept = m_Count;
  ReadAmmoCount();
  // A count in a message of another size is not the server's: the box keeps its own.
  if (!engine::Network().EndMessageRead()) m_Count = kept;
}

void Ammo::WriteAmmoCount() { engine::Network().GetMessageWriter().WriteInt32(m_Count); }

void Ammo::ReadAmmoCount() {
  int32_t count = 0;
  // A failed read leaves the present count alone.
  if (engine::Network().GetMessageReader().ReadInt32(count)) m_Count = count;
}

void Ammo::OnMessage() {
  CNetSession& session = engine::Network();
  const int type = session.GetMessageType();
  if (type != kMessageAmmoGone && type != kMessageAmmoCount) {
    InvObjectInst::OnMessage();
    return;
  }
  if (session.GetMessageSender() != kAmmoServerOwner) {
    // The message is still read to its end, though its contents are ignored.
    session.EndMessageRead();
    return;
  }
  if (type == kMessageAmmoGone) {
    OnAmmoGone();
  } else {
    OnAmmoCount();
  }
}

void Ammo::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  InvObject::GetResourcesUsed(resources);
  // Both skins are listed because SetAmmo switches between them during play.
  resources.push_back(qrv::string(GetMeshName()) + ";skins=default,open");
}

void Ammo::Save(ISaveFile* file) {
  InvObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteInt(m_Count);
}

void Ammo::Load(ISaveFile* file) {
  InvObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the count as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  m_Count = chunk.GetChunk()->ReadInt();
}
