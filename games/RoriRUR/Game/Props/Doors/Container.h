#pragma once
// A chest or crate with a lid. Use plays its "Open" clip and sound and shows
// what lies inside it; where allowed, a second use closes it, hiding them.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"

class Container : public TriggerObject {
 public:
  // The id the level data knows the chest by is taken by the network game's
  // start-up record here.
  static constexpr int kClassId = 0x2234E;
  static constexpr int kSaveChunkId = 1173;
  // What lies within this much of the lid stays in sight when it shuts.
  static constexpr float kLidMargin = 5.0f;

  enum EState : int { STATE_NONE = -1, STATE_CLOSED = 0, STATE_OPENING = 1, STATE_OPENED = 2, STATE_CLOSING = 3 };

  static CRTTIGameScript<Container> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetState(int state);
  virtual void SetContentsVisible(bool visible);

  void OnCreate() override;
  void OnPostCreate() override;
  void OnAnimEnd(const char* animation) override;
  int Use(IUsingActor* player, int type) override;
  int GetIconUse(IUsingActor* player) override;
  int GetCantUseReason(IUsingActor* player) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetState() const { return m_State; }
  bool AreContentsVisible() const { return m_bContentsVisible; }

  // Registered fields.
  qrv::string sOpenSound{"Data/Sounds/crate_open"};
  qrv::string sCloseSound{"Data/Sounds/crate_close"};
  bool bOpenedOnStart = false;
  bool bCanClose = true;

 private:
  void ShowLastFrame(int animation);
  void PlaySoundHere(const qrv::string& name);

  int m_State = STATE_NONE;
  int m_OpenAnim = -1;
  int m_CloseAnim = -1;
  bool m_bContentsVisible = false;
  vec3 m_ChestMin;
  vec3 m_ChestMax;
};
