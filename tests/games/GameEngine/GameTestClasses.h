#pragma once
// Classes registered the way the game registers its own, for the tests of the
// registration pattern and the script manager. Their ids lie outside the
// game's ranges so they never meet a real class.

#include <vector>

#include "foundation/qrv_string.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/IComparable.h"
#include "platform/engine/core/gs_object.h"

namespace game_engine_test {

inline constexpr int kTestIdFirst = 0x2F100;
inline constexpr int kWatchedId = 0x2F101;
inline constexpr int kTurretId = 0x2F102;
inline constexpr int kHeavyTurretId = 0x2F103;
inline constexpr int kAbstractId = 0x2F104;
inline constexpr int kTaskId = 0x2F105;
inline constexpr int kTestIdLast = 0x2F1FF;

namespace EForceStrength {
enum TYPE { OFF = 0, LOW = 1, MEDIUM = 2, HIGH = 3, FULL = 4 };
}

// A script-creatable game class that records what the script manager tells it.
class WatchedObject : public IGSObject, public IComparable {
 public:
  static CRTTIGameScript<WatchedObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int Compare(const IComparable* other) const override;
  void OnGuardedObjectDestroy(IGSObject* object) override { notifiedOf.push_back(object); }

  std::vector<IGSObject*> notifiedOf;
  int rank = 0;
};

class Turret : public WatchedObject {
 public:
  static CRTTIGameScript<Turret> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  virtual void Fire() { ++fired; }

  int fired = 0;
  float fRange = 0.0f;
  bool bArmed = false;
  EForceStrength::TYPE eForce = EForceStrength::OFF;
  qrv::string sSound;
  WatchedObject* pTarget = nullptr;
};

class HeavyTurret : public Turret {
 public:
  static CRTTIGameScript<HeavyTurret> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Fire() override { ++heavyShots; }

  int heavyShots = 0;
};

// A reflected helper that scripts never create.
class TurretTask : public CRTTIObject {
 public:
  static CRTTINative<TurretTask> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

extern CRTTIInterface g_TargetableRTTI;
extern CRTTIAbstract<WatchedObject> g_AbstractBaseRTTI;
extern const CRTTIVoidMethod g_FireMethod;

// A comparable item that is no engine object.
class PlainItem : public IComparable {
 public:
  explicit PlainItem(int rank_, int* deletions_ = nullptr) : rank(rank_), deletions(deletions_) {}
  ~PlainItem() override {
    if (deletions) ++*deletions;
  }
  int Compare(const IComparable* other) const override;

  int rank;
  int* deletions;
};

}  // namespace game_engine_test
