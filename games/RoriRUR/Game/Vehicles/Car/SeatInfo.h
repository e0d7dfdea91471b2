#pragma once
// One seat of a vehicle or a mounted weapon: the mesh element the occupant
// sits on, where a pawn walks to before it gets in and on which side, the
// seat's role, and who sits in it or has reserved it. The vehicle that made
// it owns it and saves it; the pawn in it keeps a reference to it.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

class IControlObject;
class IModelObject;

class SeatInfo : public CRTTIObject, public ISaveGame, public IPawnSeat {
 public:
  static constexpr int kClassId = 139597;
  static constexpr int kSaveChunkId = 1076;
  static constexpr int kSideRight = 1;
  // The class factory's seats say they were made by the class.
  class Class final : public CRTTILibrary {
   public:
    Class();
    CRTTIObject* CreateNativeInstance() override;
  };
  static Class s_RTTI;
  static void RegisterFields();

  // A vehicle's own seat.
  SeatInfo() = default;
  // A seat whose entry lies at an offset in the owner's own space.
  explicit SeatInfo(const vec3& enterOffset) : m_vEnterOffset(enterOffset) {}

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  virtual vec3 GetEnterPosition() const;
  virtual vec3 GetEnterPositionLocal() const;
  virtual vec3 GetEnterDirection() const;
  virtual vec3 GetEnterDirectionLocal() const;
  virtual vec3 GetSeatPosition() const;
  virtual vec3 GetSeatPositionLocal() const;
  virtual vec3 GetSeatDirection() const;
  virtual vec3 GetSeatDirectionLocal() const;
  virtual vec3 GetSeatUp() const;
  virtual int GetSeatElement() const { return m_iSeatElement; }
  virtual int GetRole() const { return m_iRole; }
  // Null releases; a reservation cannot be taken over by another pawn.
  virtual void Reserve(Pawn* pawn);
  virtual Pawn* GetReserver() const { return m_Reserver; }
  virtual bool IsOccupied() const { return m_Occupant != nullptr; }
  virtual Pawn* GetOccupant() const { return m_Occupant; }
  virtual IModelObject* GetOwner() const { return m_Owner; }
  virtual float GetBeginPosRadius() const { return m_fBeginPosRadius; }
  virtual bool AttachOccupant();
  virtual bool IsCreatedByClass() const { return m_bCreatedByClass; }
  virtual void SetUsable(bool usable) { m_bUsable = usable; }
  virtual bool IsUsable() const { return m_bUsable; }
  virtual std::string GetDebugText() const;
  virtual uint32_t GetAux() const { return m_Aux; }
  virtual std::string GetName() const;

  // IPawnSeat.
  void SetOccupant(Pawn* pawn) override { m_Occupant = pawn; }
  bool PlaceOccupant() override { return AttachOccupant(); }
  bool CanLeave() const override { return true; }
  // The seat is free again for whoever reserves it next.
  void Release() override { Reserve(nullptr); }
  TriggerObject* GetOwnerObject() const override;

  void Save(ISaveFile* file) override;
  // Reads only its own chunk; any other leaves the seat as it is.
  void Load(ISaveFile* file) override;

  float m_fBeginPosRadius = 250.0f;
  int m_iRole = -1;
  IModelObject* m_Owner = nullptr;
  int m_iSeatElement = -1;
  int m_iEnterElement = -1;
  int m_iSide = -1;
  Pawn* m_Occupant = nullptr;
  Pawn* m_Reserver = nullptr;
  bool m_bCreatedByClass = false;
  bool m_bUsable = true;
  vec3 m_vEnterOffset;
  uint32_t m_Aux = 0;
  vec3 m_vOccupantLocalPos;

 private:
  IControlObject* OwnerControl() const;
  // A world point or direction in the owner's own space (unchanged without an owner).
  vec3 ToOwnerPoint(const vec3& world) const;
  vec3 ToOwnerVector(const vec3& world) const;
  vec3 ElementAxis(int element, int row, const vec3& fallback) const;
};
