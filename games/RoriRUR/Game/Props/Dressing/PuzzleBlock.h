#pragma once
// A floor block of a step-on puzzle: the player's touch sinks it, with its
// clip and its sound, and runs its chain; it rises again once nobody has
// touched it for its release time.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"

class PuzzleBlock : public ModelObject {
 public:
  static constexpr int kClassId = 140478;
  static constexpr int kSaveChunkId = 145;
  static constexpr uint32_t kCreateSetFlags = 0x1B9029;
  static constexpr uint32_t kCreateClearedFlags = 0x4;
  static CRTTIGameScript<PuzzleBlock> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void StepIn();
  virtual void StepOut();
  // Script method "BlockRelease".
  void BlockRelease() { StepOut(); }
  // A touch as a collision brings it: only a player's counts.
  void Touch(IGSObject* other);

  void OnCreate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // "down, release due at T" or "up".
  void DescribeState(std::string& out) override;

  bool IsPressed() const { return m_Pressed; }
  float GetReleaseDue() const { return m_ReleaseDue; }

  // Registered fields.
  bool bActive = true;
  ActionList aOnStepIn;
  qrv::string sStepInAnim{"open"};
  qrv::string sStepOutAnim{"close"};
  qrv::string sStepInSound{"PuzzleBlock_Push"};
  qrv::string sStepOutSound{"PuzzleBlock_Release"};
  float fReleaseTime = 1.0f;

 private:
  void PlayClip(const qrv::string& clip);
  qrv::string m_AnimSet{"ChessBoardBlockA_Dungeon"};
  bool m_Pressed = false;
  // When the scheduled release runs (-1 none).
  float m_ReleaseDue = -1.0f;
};

extern const CRTTIVoidMethod g_PuzzleBlockReleaseMethod;
