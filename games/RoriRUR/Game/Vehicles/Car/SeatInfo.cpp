/*
 * Works out where a pawn enters and sits from the owner's mesh elements, keeps track of who holds
 * the seat, and saves and loads it. World positions and directions are read from the element
 * matrices on each call, and the local variants turn those results into the owner's space. In an
 * element matrix row 3 is used as position, row 2 as direction and row 1 as up. An element of -1
 * means none, and the getters then fall back to the owner's position or a fixed axis. Owner, seat
 * element and occupant must be set before AttachOccupant can succeed.
 */
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"

#include <cstdio>

#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"

SeatInfo::Class::Class()
    : CRTTILibrary("SeatInfo", SeatInfo::kClassId, &SeatInfo::RegisterFields, nullptr, nullptr, nullptr, false,
                   false, static_cast<int>(sizeof(SeatInfo))) {}

CRTTIObject* SeatInfo::Class::CreateNativeInstance() {
  auto* seat = new SeatInfo;
  seat->m_bCreatedByClass = true;
  return seat;
}

SeatInfo::Class SeatInfo::s_RTTI;

void SeatInfo::RegisterFields() {
  RTTIFields<SeatInfo> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

IControlObject* SeatInfo::OwnerControl() const { return m_Owner ? m_Owner->GetControlObject() : nullptr; }

vec3 SeatInfo::ToOwnerPoint(const vec3& world) const {
  IControlObject* owner = OwnerControl();
  return owner ? owner->PointWorldToLocal(world) : world;
}

vec3 SeatInfo::ToOwnerVector(const vec3& world) const {
  IControlObject* owner = OwnerControl();
  return owner ? owner->VectorWorldToLocal(world) : world;
}

// The axis is brought to length 1, so a scaled element does not stretch it: (0, 0, 2) becomes (0,
// 0, 1). A missing owner or element, or an axis of no length, gives the fallback.
vec3 SeatInfo::ElementAxis(int element, int row, const vec3& fallback) const {
  if (!m_Owner || element == -1) return fallback;
  vec3 axis = m_Owner->GetElementWorldMatrix(element).GetRow(row);
  const float length = axis.Length();
  return length > 0.0f ? axis * (1.0f / length) : fallback;
}

// Tries the sources in order: the entry element, the owner's position if there is no seat element,
// the entry offset from the seat, and last a point to the side of the seat.
vec3 SeatInfo::GetEnterPosition() const {
  if (m_Owner && m_iEnterElement != -1) return m_Owner->GetElementWorldMatrix(m_iEnterElement).GetRow(3);
  IControlObject* owner = OwnerControl();
  if (m_iSeatElement == -1 || !m_Owner) return owner ? owner->GetWorldPosition() : vec3();
  const vec3 seat = GetSeatPosition();
  // A zero offset counts as not set and falls through to the side.
  if (m_vEnterOffset != vec3()) return seat + (owner ? owner->VectorLocalToWorld(m_vEnterOffset) : m_vEnterOffset);
  const vec3 left = owner ? owner->GetLeftVector() : vec3(1.0f, 0.0f, 0.0f);
  // Measured along the owner's left, so the right side is negative: a radius of 250 gives -250.
  // Any side other than kSideRight, the default -1 included, enters from the left.
  const float reach = m_iSide == kSideRight ? -GetBeginPosRadius() : GetBeginPosRadius();
  return seat + left * reach;
}

vec3 SeatInfo::GetEnterPositionLocal() const { return ToOwnerPoint(GetEnterPosition()); }

vec3 SeatInfo::GetEnterDirection() const {
  // Without an entry element the pawn faces as the seat does.
  const int element = m_iEnterElement != -1 ? m_iEnterElement : m_iSeatElement;
  return ElementAxis(element, 2, vec3(1.0f, 0.0f, 0.0f));
}

vec3 SeatInfo::GetEnterDirectionLocal() const { return ToOwnerVector(GetEnterDirection()); }

vec3 SeatInfo::GetSeatPosition() const {
  if (!m_Owner || m_iSeatElement == -1) {
    IControlObject* owner = OwnerControl();
    return owner ? owner->GetWorldPosition() : vec3();
  }
  return m_Owner->GetElementWorldMatrix(m_iSeatElement).GetRow(3);
}

vec3 SeatInfo::GetSeatPositionLocal() const {
  // Zero is the owner's own origin, which agrees with GetSeatPosition falling back to the owner's
  // position.
  if (!m_Owner || m_iSeatElement == -1) return vec3();
  return ToOwnerPoint(GetSeatPosition());
}

vec3 SeatInfo::GetSeatDirection() const { return ElementAxis(m_iSeatElement, 2, vec3(1.0f, 0.0f, 0.0f)); }

vec3 SeatInfo::GetSeatDirectionLocal() const {
  // The fallback is given back as it stands; sent through ToOwnerVector it would turn with the
  // owner.
  if (!m_Owner || m_iSeatElement == -1) return vec3(1.0f, 0.0f, 0.0f);
  return ToOwnerVector(GetSeatDirection());
}

vec3 SeatInfo::GetSeatUp() const { return ElementAxis(m_iSeatElement, 1, vec3(0.0f, 1.0f, 0.0f)); }

void SeatInfo::Reserve(Pawn* pawn) {
  // A pawn that is not active on its module cannot reserve. Null skips both checks and clears the
  // reservation, whoever holds it.
  if (pawn && !pawn->IsActiveOnModule()) return;
  if (pawn && m_Reserver) return;
  m_Reserver = pawn;
}

bool SeatInfo::AttachOccupant() {
  if (m_iSeatElement == -1 || !m_Occupant || !m_Owner) return false;
  // The scale is read before the pawn is moved and put back last, because the new local matrix is
  // built from directions and a position alone.
  const vec3 scale = m_Occupant->GetLocalScale();
  m_Occupant->DetachFromParent();
  // On failure the occupant has already been taken off its former parent.
  if (!m_Owner->AttachChildToMeshElement(m_Occupant, m_iSeatElement, false)) return false;
  mtx43 local;
  local.SetFromDirectionUp(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), m_vOccupantLocalPos);
  m_Occupant->SetLocalMatrix(local);
  m_Occupant->SetLocalScale(scale);
  return true;
}

TriggerObject* SeatInfo::GetOwnerObject() const { return dynamic_cast<TriggerObject*>(m_Owner); }

std::string SeatInfo::GetDebugText() const {
  char radius[32];
  std::snprintf(radius, sizeof(radius), "%.4f", m_fBeginPosRadius);
  auto name = [](const Pawn* pawn) { return pawn ? std::string(pawn->GetDebugName().c_str()) : std::string("<null>"); };
  return "SEAT: " + GetName() + "\n" + "m_fBeginPosRadius:" + radius + ", m_iRole:" + std::to_string(m_iRole) +
         ", m_Occupant:" + name(m_Occupant) + ", m_Reserver:" + name(m_Reserver);
}

std::string SeatInfo::GetName() const {
  char text[48];
  // The name is made from the seat's address, so it tells live seats apart but does not stay the
  // same from one run to the next.
  std::snprintf(text, sizeof(text), "SeatInfo %llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
  return text;
}

void SeatInfo::Save(ISaveFile* file) {
  // Load reads in this same order. m_bUsable is written twice and read twice, so dropping it on
  // one side only would shift the fields after it.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  SgSaveObjectRef(&chunk, m_Occupant);
  SgSaveObjectRef(&chunk, m_Reserver);
  out->WriteBool(m_bUsable);
  out->WriteInt(m_iRole);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Owner));
  out->WriteInt(m_iSeatElement);
  out->WriteInt(m_iEnterElement);
  out->WriteInt(m_iSide);
  out->WriteBool(m_bCreatedByClass);
  out->WriteBool(m_bUsable);
  out->WriteVec3(m_vEnterOffset);
  out->WriteFloat(m_fBeginPosRadius);
  out->WriteVec3(m_vOccupantLocalPos);
}

void SeatInfo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  m_Occupant = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_Reserver = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_bUsable = in->ReadBool();
  m_iRole = in->ReadInt();
  // Only a TriggerObject is accepted as owner; any other object leaves the seat without one.
  m_Owner = dynamic_cast<TriggerObject*>(SgLoadObjectRef(&chunk));
  m_iSeatElement = in->ReadInt();
  m_iEnterElement = in->ReadInt();
  m_iSide = in->ReadInt();
  m_bCreatedByClass = in->ReadBool();
  m_bUsable = in->ReadBool();
  m_vEnterOffset = in->ReadVec3();
  m_fBeginPosRadius = in->ReadFloat();
  m_vOccupantLocalPos = in->ReadVec3();
}
