#pragma once
// Takes a body lying under physics (a ragdoll) back to animation: picks the
// animation whose reference pose is closest to the body's pose, lets the
// physics blend towards it, hands the body back to the animation system,
// plays the animation and tells its user when it is done. The phases run as
// timed script methods.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class CRTTIInterface;
class ModelObject;

// Whoever owns the body: told when its own physics comes back and when the
// blend is over (also when it stops early).
class IPABlendingUser {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IPABlendingUser() = default;
  virtual void OnPhysicsRestoring() = 0;
  virtual void OnBlendFinished() = 0;
};

struct PABlendPose {
  std::string animation;
  float weight = 0.0f;
  // In the root element's space, in the order the pose sample gives them.
  std::vector<vec3> points;
};

struct PABlendParams {
  std::vector<PABlendPose> poses;
  float unused = 0.0f;
  float fadeTime = 0.1f;
  float restoreMorphTime = 0.0f;
  float restoreTime = 0.0f;
  float playMorphTime = 0.0f;
  int animLayer = 0;
  // The physics blend of the fade runs only in mode 1.
  int physicsMode = 0;
  std::string unusedName;
};

class PABlender : public GameObject {
 public:
  static constexpr int kClassId = 0x225BD;
  static constexpr int kSaveChunkId = 1334;
  enum EPhase : int { kIdle = 0, kFading = 2, kRestoring = 3, kPlaying = 4 };
  static constexpr float kMinFadeTime = 0.1f;
  static constexpr float kVerifyShare = 0.4f;
  static constexpr float kSampleReach = 150.0f;
  static constexpr float kFinishMorphTime = 0.3f;
  static constexpr float kNoMatch = 1e20f;
  static CRTTIGameScript<PABlender> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Setup(ModelObject* model, IPABlendingUser* user, int rootElement, std::vector<int> bones,
             PABlendParams params);

  // The phases, each a script method of the same name.
  void BlendPhase3_FadeoutPhysicsToAnim();
  void BlendPhase3A_VerifyAnimationAdaptation();
  void BlendPhase4_RestoreOriginalPhysics();
  void BlendPhase6_PlayAnimation();
  void BlendPhase7_Finish() { Finish(); }

  // The body's pose: two points 150 above and ahead of the root element,
  // then each bone, all in the root element's space.
  std::vector<vec3> SamplePose() const;
  // Lower is closer; 1e20 / a - 1e20 when the lists cannot be compared.
  static float ScorePose(const PABlendPose& pose, const std::vector<vec3>& sample);
  // The closest pose's animation id, -1 for none.
  int ChooseAnimation() const;

  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int GetPhase() const { return m_Phase; }
  int GetAnimation() const { return m_Animation; }
  const PABlendParams& GetParams() const { return m_Params; }

 private:
  void StopTimers();
  void Finish();
  ModelObject* Model() const { return m_Model.Get(); }
  IPABlendingUser* User() const;

  LiveObjectRef<ModelObject> m_Model;
  LiveObjectRef<IGSObject> m_User;
  int m_Animation = -1;
  int m_RootElement = -1;
  std::vector<int> m_Bones;
  int m_Phase = kIdle;
  PABlendParams m_Params;
};
