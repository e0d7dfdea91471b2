#pragma once
// The server's invisible man: a skeleton model that the game mode moves onto
// the object it follows at the end of every frame, so that questions about a
// player's bones can be asked of one posed man model.

#include <array>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Props/ModelAnimChannel.h"

class NetPhantom : public ModelObject, public INetPhantom {
 public:
  static constexpr int kClassId = 0x22587;
  static constexpr int kBeingElementCount = GameBeingAnimations::kElementCount;
  static constexpr int kChannelCount = 4;
  // Control flags the phantom never keeps, and the ones it always has, in
  // the game and in the editor alike.
  static constexpr uint32_t kClearedControlFlags = 0x462BB02D;
  static constexpr uint32_t kSetControlFlags = 0x18100000;
  static CRTTIGameScript<NetPhantom> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NetPhantom();
  void OnCreate() override;
  void OnCreateEditor() override;

  void Follow(IGSObject* object) override;
  // Null once the followed object is gone.
  IGSObject* GetFollowed() const override;
  void Forget() override;
  // Takes the followed object's place, axes and extents.
  void UpdatePhantom() override;

  // The two marks others set during a frame; the update tells whether both were.
  void SetFrameMark(int which);
  bool WereBothMarked() const { return m_BothMarked; }

  const std::array<int, kBeingElementCount>& GetBeingElementIds() const { return m_BeingElements; }
  const std::array<ModelAnimChannel, kChannelCount>& GetChannels() const { return m_Channels; }
  const std::vector<std::string>& GetBoneNames() const { return m_BoneNames; }
  const std::vector<int>& GetBoneElements() const { return m_BoneElements; }

 private:
  void RebuildBoneList();
  void WidenBoneBoxes();

  // Held by id too: the followed pawn may be deleted between two frames.
  IGSObject* m_Followed = nullptr;
  const IControlObject* m_FollowedControl = nullptr;
  int m_FollowedId = 0;
  bool m_FrameMarks[2] = {false, false};
  bool m_BothMarked = false;
  std::array<ModelAnimChannel, kChannelCount> m_Channels;
  std::array<int, kBeingElementCount> m_BeingElements;
  std::vector<std::string> m_BoneNames;
  std::vector<int> m_BoneElements;
};
