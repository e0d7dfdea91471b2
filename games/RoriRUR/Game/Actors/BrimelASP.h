#pragma once
// The action framework's destructible single-body prop: crates, barrels,
// branches, door leaves, trees, bullets and inventory items. Adds level-script
// reactions to damage and collisions (always run at the end of the frame,
// never inside a physics callback or a damage handler), impact noise for the
// AI's hearing, collision categories and the category of break pieces, and
// the slide or block behaviour when the player walks into a light object.

#include <cstdint>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Actors/MaterialType.h"

enum class EASPCategory : int32_t { NORMAL = 0, TINY = 1, TRANSPARENT_ = 2, FAMILY = 3 };
enum class EASPTransparentAfterBreak : int32_t { AUTO = 0, YES = 1, NO = 2 };

inline constexpr int kMaterialTypeCount = 20;

// A pawn's push strength; the player pawn implements it.
class ICreature {
 public:
  virtual ~ICreature() = default;
  virtual float GetCreatureValue() const = 0;
};

class BrimelASP : public ActorSinglePhysics {
 public:
  static constexpr int kClassId = 0x221BA;
  static constexpr float kUnsaved = -1.0f;

  static CRTTIGameScript<BrimelASP> s_RTTI;
  static void RegisterFields();

  BrimelASP() = default;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void InvokeOnDamageFromPlayerActionChain();
  virtual void InvokeOnDamageFromAIActionChain();
  virtual void ApplyPhysicsOverrides();
  virtual qrv::string GetImpactSoundName(float mass) const;
  virtual void UpdatePushSound();
  virtual void StopPushSound();
  virtual void CheckPushSoundAfterPhysicsOff();
  virtual void SetCategoryNormal() { SetCategory(EASPCategory::NORMAL); }
  virtual void SetCategoryTiny() { SetCategory(EASPCategory::TINY); }
  virtual void SetCategoryTransparent() { SetCategory(EASPCategory::TRANSPARENT_); }
  virtual void SetCategoryFamily() { SetCategory(EASPCategory::FAMILY); }
  virtual bool IsHat() const { return false; }
  virtual bool IsLamp() const { return false; }
  virtual bool IsTNTBarrel() const { return false; }
  virtual bool IsBreakableGlass() const { return false; }
  virtual int GetImpactNoiseLevel(float mass) const;
  virtual void InvokeOnCollisionActionChain();

  // The framework's props are pushed and carried by whoever is free to,
  // whatever the plain prop's switch says.
  bool CanBeCarriedBy(IGSObject* carrier) const override { return IsFreeToCarry(carrier); }
  void Die() override;
  void RecreatePhysics() override;
  void CopyFrom(ActorSinglePhysics* source) override;
  bool CreateChunkObjects() override { return ActorSinglePhysics::CreateChunkObjects(); }
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnDestroy() override;
  // The editor made the object: also migrates the legacy transparency switch.
  void OnCreateEditor() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Disappear(IGSObject* reference) override;

  // The push-sound file of a material index ("" for none or out of range).
  static const char* GetPushSoundEntry(int material);

  bool IsPushSliding() const { return pushSlide; }
  bool IsPushBlocked() const { return pushBlock; }
  int GetGroundMaterial() const { return groundMaterial; }
  float GetPendingNoise() const { return pendingNoise; }
  int GetPushSound() const { return pushSound; }
  float GetSavedPhysicsValue(int slot) const { return savedPhysics[slot]; }
  // What a load leaves stale: the push-sound start, the last loud impact
  // and the earliest next collision chain.
  void ResetImpactTimes(float nextChain);

  // Registered fields.
  ActionList aOnDamageFromPlayer;
  ActionList aOnDamageFromAI;
  EASPCategory eCategory = EASPCategory::NORMAL;
  bool bAutoTransparentAfterBreak = true;
  EASPTransparentAfterBreak eTransparentAfterBreak = EASPTransparentAfterBreak::AUTO;
  bool bNoThrowing = false;
  ActionList aOnCollision;
  qrv::vector<ControlObject*> aOnCollisionActionObjects;
  float fOnCollisionMinSpeed = 100.0f;
  float fOnCollisionMinMySpeed = 50.0f;
  float fOnCollisionInterval = 0.2f;
  bool bCanMakeNoise = true;

 protected:
  void SetCategory(EASPCategory category);
  void QueueOnFrameEnd(const CRTTIVoidMethod& method);
  float Mass0() const;

  bool pushSlide = false;
  bool pushBlock = false;
  // Body parameter 2, body parameter 0, first and second coefficient.
  float savedPhysics[4] = {kUnsaved, kUnsaved, kUnsaved, kUnsaved};
  int groundMaterial = -1;
  float pendingNoise = 0.0f;
  int pushSound = 0;
  float pushSoundStart = -1.0f;
  float lastLoudImpact = -1.0f;
  float pushSoundAngularLimit = 1.0f;
  float nextCollisionChain = -1.0f;
};

extern const CRTTIVoidMethod g_BrimelASPInvokeOnDamageFromAIMethod;
extern const CRTTIVoidMethod g_BrimelASPInvokeOnCollisionMethod;
extern const CRTTIVoidMethod g_BrimelASPCheckPushSoundMethod;
extern const CRTTIVoidMethod g_BrimelASPInvokeOnDamageFromPlayerMethod;
