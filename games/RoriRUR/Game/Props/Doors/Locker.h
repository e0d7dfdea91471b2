#pragma once
// A cabinet with doors found by element name on its mesh ("drzwi00",
// "drzwi01"...), each opened and closed on its own by use of its handle.
// At creation the locker puts randomly chosen inventory items on its
// shelves (the placeholder elements), by the weights of its item list.

#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"

class RandomItemizer;

class Locker : public TriggerObject, public iact_OpenClose, public IResourceUser {
 public:
  static constexpr int kClassId = 140464;
  static constexpr int kSaveChunkId = 1188;
  static constexpr uint32_t kFrameHandlerKind = 0x2000000;
  static constexpr float kHandleDistance = 20.0f;

  enum EDoorState : int { DOOR_CLOSED = 0, DOOR_OPENED = 1, DOOR_OPENING = 2, DOOR_CLOSING = 3 };
  struct Door {
    int state = DOOR_CLOSED;
    int openAnim = -1;
    int closeAnim = -1;
  };

  static CRTTIGameScript<Locker> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void BuildDoors();
  virtual void EndAdjustingExtents();
  virtual void FillWithItems();
  virtual void OpenDoor(int door);
  virtual void CloseDoor(int door);
  virtual int GetDoorIndex(int element);

  // iact_OpenClose: every door at once.
  void Open(EOpenDirection direction) override;
  void Close(EOpenDirection direction) override;
  void Toggle(EOpenDirection direction) override;
  bool IsOpened() const override;

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnAnimEnd(const char* animation) override;
  int Use(IUsingActor* player, int type) override;
  int GetIconUse(IUsingActor* player) override;
  int GetCantUseReason(IUsingActor* player) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  const std::vector<Door>& GetDoors() const { return m_Doors; }
  // The items the locker made, one per filled placeholder, in placeholder order.
  const std::vector<int>& GetPlacedItems() const { return m_PlacedItems; }
  bool IsAdjustingExtents() const { return m_bAdjustingExtents; }
  // Adds each item of the list to the itemizer; false when the list ends in
  // "%" (no weight follows), which fills nothing at all.
  static bool ReadItemList(const std::string& list, RandomItemizer& itemizer);

  // Registered fields.
  qrv::string sDoorElementMask{"Drzwi"};
  qrv::string sHandleElementMask;
  qrv::string sPlaceholdersMask{"Place"};
  qrv::string sOpenSound{"Data/Sounds/drawer_open.wav"};
  qrv::string sCloseSound{"Data/Sounds/drawer_close.wav"};
  qrv::string sDefaultItems;
  int nItemsChance = -1;

 private:
  void StartDoorMove(int door, int animation, const qrv::string& sound, int state);
  void ReleaseDeadBodies();
  void PlaceItem(int placeholder, const std::string& className);

  std::vector<Door> m_Doors;
  std::vector<int> m_PlacedItems;
  bool m_bAdjustingExtents = false;
  bool m_bFrameHandler = false;
  int m_CachedElement = -1;
  int m_CachedDoor = -1;
};

extern const CRTTIVoidMethod g_LockerEndAdjustingExtentsMethod;
