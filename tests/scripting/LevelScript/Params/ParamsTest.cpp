// Parameter objects as act_ChangeParams applies them: which targets get the
// call and in what order, what reaches the real actors, pawns and weapons,
// the rules that leave a setting unchanged, and who deletes the objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LevelScriptFixture.h"
#include "platform/engine/core/host_call_log.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"
#include "scripting/LevelScript/Params/BodyParams.h"
#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "scripting/LevelScript/Params/GunAndWagonParams.h"
#include "scripting/LevelScript/Params/MoveParams.h"
#include "scripting/LevelScript/Params/WorldParams.h"
#include "games/RoriRUR/Game/World/Fauna/Cow.h"

namespace level_script_test {
namespace {

// Stands in for the AI characters, groups, cannons and horses that are not
// built yet: it takes every face and logs each call with its arguments.
class ParamTargetDouble : public GameObject,
                          public ipar_FollowPlayer,
                          public ipar_FollowOffset,
                          public ipar_Forced_MoveSpeed,
                          public ipar_MotionSpeed,
                          public ipar_CoopMoveAnim,
                          public ipar_CanAvoidObstacles,
                          public ipar_CanStopAndWait,
                          public ipar_DisableTeleport,
                          public ipar_BehaviorPreset,
                          public ipar_CanEngageFight,
                          public ipar_MaxDistToEnemyToAttack,
                          public ipar_ShotDeviation,
                          public ipar_HitReaction,
                          public ipar_ExtinguishFire,
                          public ipar_SightRange,
                          public ipar_HearingRange,
                          public ipar_CanThrowLamp,
                          public ipar_ForcedStationaryCannonTarget,
                          public ipar_DamageMultipliers,
                          public ipar_WeaponParams,
                          public IStationaryCannon {
 public:
  // The string given to this descriptor at its definition is the class name the level texts use,
  // as in object("ParamTargetDouble", "A"), so a renamed double needs its level texts changed with
  // it.
  static CRTTIGameScript<ParamTargetDouble> s_RTTI;
  static void RegisterFields() {
    // Fields and faces registered here land in the shared static descriptor, not in one object, so
    // A and B have the same set.
    RTTIFields<ParamTargetDouble> fields(s_RTTI);
    // Inheriting a face is only the C++ half; this list tells the type system about it, and typed
    // references in level data are checked there. It names the same twenty-one faces as the base
    // list above, so a face added to one has to be added to the other.
    for (CRTTIInterface* face :
         {&ipar_FollowPlayer::s_RTTI, &ipar_FollowOffset::s_RTTI, &ipar_Forced_MoveSpeed::s_RTTI,
          &ipar_MotionSpeed::s_RTTI, &ipar_CoopMoveAnim::s_RTTI, &ipar_CanAvoidObstacles::s_RTTI,
          &ipar_CanStopAndWait::s_RTTI, &ipar_DisableTeleport::s_RTTI, &ipar_BehaviorPreset::s_RTTI,
          &ipar_CanEngageFight::s_RTTI, &ipar_MaxDistToEnemyToAttack::s_RTTI, &ipar_ShotDeviation::s_RTTI,
          &ipar_HitReaction::s_RTTI, &ipar_ExtinguishFire::s_RTTI, &ipar_SightRange::s_RTTI,
          &ipar_HearingRange::s_RTTI, &ipar_CanThrowLamp::s_RTTI, &ipar_ForcedStationaryCannonTarget::s_RTTI,
          &ipar_DamageMultipliers::s_RTTI, &ipar_WeaponParams::s_RTTI, &IStationaryCannon::s_RTTI}) {
      fields.Interface(*face);
    }
    // Registered so that level text can set it: Doubles() gives A the value 7 and B the value 9.
    fields.Value<CRTTIFieldFloat>(&ParamTargetDouble::defaultOffset, "defaultOffset", "f:EDIT;");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetFollowPlayer(bool a, bool b, bool c) override { Log("FollowPlayer", a, b, c); }
  void SetFollowOffset(float v) override { Log("FollowOffset", v); }
  // The answer differs from object to object, which lets a test see whose default was used. With
  // bSetDefault the log reads 7 for A and 9 for B. Like the other getters here it logs nothing, so
  // expected call lists hold setter calls alone.
  float GetDefaultFollowOffset() override { return defaultOffset; }
  void SetForcedMoveSpeed(int v) override { Log("ForcedMoveSpeed", v); }
  int GetForcedMoveSpeed() override { return 0; }
  void SetSpeedNotAlarmed(int s, float v) override { Log("SpeedNotAlarmed", s, v); }
  // Arguments are logged in the order alarm level, speed, value: "A Speed 1 5 5" is alarm level 1,
  // speed 5, set to 5.
  void SetSpeed(int l, int s, float v) override { Log("Speed", l, s, v); }
  void SetSpeedMultiplierNotAlarmed(int s, float v) override { Log("MultiplierNotAlarmed", s, v); }
  void SetSpeedMultiplier(int l, int s, float v) override { Log("Multiplier", l, s, v); }
  void SetForcedMoveAnim(int a, int l) override { Log("MoveAnim", a, l); }
  void SetForcedMoveAnimActive(bool a) override { Log("MoveAnimActive", a); }
  void SetCanAvoidObstacles(bool v) override { Log("AvoidObstacles", v); }
  void SetCanStopAndWait(bool v) override { Log("StopAndWait", v); }
  void SetTeleportDisabled(bool v) override { Log("TeleportDisabled", v); }
  void SetBehaviorPreset(int v) override { Log("BehaviorPreset", v); }
  void SetCanEngageFight(bool a, bool b) override { Log("EngageFight", a, b); }
  void SetMaxDistToEnemyToAttack(float v) override { Log("MaxDist", v); }
  void SetShotDeviation(float v) override { Log("ShotDeviation", v); }
  void SetHitReactionEnabled(bool v) override { Log("HitReaction", v); }
  void SetExtinguishFire(bool v) override { Log("ExtinguishFire", v); }
  void SetSightRange(float a, float b, float c) override { Log("SightRange", a, b, c); }
  void SetHearingRange(float v) override { Log("HearingRange", v); }
  void SetCanThrowLamp(bool v) override { Log("ThrowLamp", v); }
  // Log takes only values that convert to float, so whether a target was given goes into the text
  // part and the force-shoot flag follows as a number: "A ForcedTarget none 1".
  void SetForcedTarget(Actor* t, bool s) override { Log(t ? "ForcedTarget set" : "ForcedTarget none", s); }
  Actor* GetForcedTarget() override { return nullptr; }
  bool GetForceShoot() override { return false; }
  void SetDamageMultiplier(int p, float v) override { Log("DamageMultiplier", p, v); }
  float GetDamageMultiplier(int) const override { return 1.0f; }
  void SetWeaponDamageMultiplier(float v) override { Log("WeaponDamage", v); }
  void SetFireParams(int shots, float rate, float delay, float range, float damage) override {
    Log("FireParams", shots, rate, delay, range, damage);
  }
  void SetUnlimitedClip(bool v) override { Log("UnlimitedClip", v); }
  void SetReloadingOff(bool v) override { Log("ReloadingOff", v); }

  // Zero unless the level text sets it.
  float defaultOffset = 0.0f;

 private:
  template <typename... Values>
  void Log(const char* what, Values... values) {
    // The object's name comes first because all doubles write to one shared log; without it the
    // tests could not tell A's calls from B's or check their order.
    std::string entry = std::string(GetName()) + " " + what;
    // Every argument is widened to float so that bools, ints and floats share one format; true is
    // logged as 1. At least one value is needed, because an empty braced list gives the loop no
    // type to deduce.
    for (float v : {static_cast<float>(values)...}) {
      std::string text = std::to_string(v);
      // std::to_string writes six decimals, so trailing zeros go first and then a bare point: 2.5
      // goes from "2.500000" to "2.5", and 4000 from "4000.000000" through "4000." to "4000". The
      // point stops the trimming before it reaches the zeros of the whole part.
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
      entry += " " + text;
    }
    // Only the name of the event is filled in, since the tests read the log through
    // ScriptLogNames.
    ScriptLog().push_back(ScriptEvent{entry, 0.0, nullptr, ""});
  }
};
// The id has to differ from those of the other doubles in the file, and the last argument makes
// GameObject the parent type. RegisterFields is handed over as a callback.
CRTTIGameScript<ParamTargetDouble> ParamTargetDouble::s_RTTI("ParamTargetDouble", 0x2F9E0,
                                                             &ParamTargetDouble::RegisterFields, &GameObject::s_RTTI);

// A call a target double heard, under its name, with its values.
template <typename... Values>
void LogTargetCall(const IGSObject& target, const char* what, Values... values) {
  // Writes the same format as ParamTargetDouble::Log, so expected strings look alike whichever
  // double heard the call. It is a free function because the doubles below have different base
  // classes and share only the object interface.
  std::string entry = std::string(target.GetName()) + " " + what;
  for (float v : {static_cast<float>(values)...}) {
    std::string text = std::to_string(v);
    // The zeros must go before the point is looked at: "30.000000" becomes "30." and then "30". In
    // the other order the last character would still be a zero and the point would stay.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    entry += " " + text;
  }
  ScriptLog().push_back(ScriptEvent{entry, 0.0, nullptr, ""});
}

// Stands in for the spline movers, wagons and cows of later parts of the game.
class WorldTargetDouble : public GameObject, public IChaseDistanceTarget, public ISplineSpeedTarget, public ICowTarget {
 public:
  static CRTTIGameScript<WorldTargetDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetChaseDistance(float a, float b, float c, bool d) override { Log("Chase", a, b, c, d); }
  // The two bounds are unlike each other and unlike the values in the test table, so a number in
  // the log shows where it came from.
  float GetChaseMinDistance() override { return 111.0f; }
  float GetChaseMaxDistance() override { return 222.0f; }
  void SetInjuried(bool v) override { Log("Injuried", v); }
  void SetSplineSpeed(float v) override { Log("SplineSpeed", v); }
  void SetSplineAcceleration(float v) override { Log("SplineAccel", v); }
  void SetWalkType(int v) override { Log("WalkType", v); }
  void SetCanEatGrass(bool v) override { Log("CanEat", v); }
  // Run and walk speeds differ so that the MoveSpeed entry tells which of the two was asked for.
  float GetRunSpeed() const override { return 30.0f; }
  float GetWalkSpeed() const override { return 5.0f; }
  void SetMoveSpeed(float v) override { Log("MoveSpeed", v); }

 private:
  template <typename... Values>
  void Log(const char* what, Values... values) {
    LogTargetCall(*this, what, values...);
  }
};
// This class registers no fields and none of its faces, so to the type system it is a plain
// GameObject. The gun list and wagon tests depend on references refusing it.
CRTTIGameScript<WorldTargetDouble> WorldTargetDouble::s_RTTI("WorldTargetDouble", 0x2F9E2, &NoRTTIFields,
                                                             &GameObject::s_RTTI);

// A cow for the cow parameter, whose references take only cows.
class CowDouble : public Cow {
 public:
  // The double needs a descriptor of its own for level text to create it by name; Cow's descriptor
  // would create plain cows that log nothing.
  static CRTTIGameScript<CowDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetWalkType(int v) override { LogTargetCall(*this, "WalkType", v); }
  void SetCanEatGrass(bool v) override { LogTargetCall(*this, "CanEat", v); }
  // With these two speeds a running cow is logged as "WalkType 1" then "MoveSpeed 30", and a
  // walking one as "WalkType 0" then "MoveSpeed 5".
  float GetRunSpeed() const override { return 30.0f; }
  float GetWalkSpeed() const override { return 5.0f; }
  void SetMoveSpeed(float v) override { LogTargetCall(*this, "MoveSpeed", v); }
};
// Naming Cow as the parent is what lets a reference typed as Cow accept this double; with
// GameObject there it would be refused.
CRTTIGameScript<CowDouble> CowDouble::s_RTTI("CowDouble", 0x2F9E6, &NoRTTIFields, &Cow::s_RTTI);

// A spline mover for the parameter whose reference takes only spline movers.
class SplineMoverDouble : public ObjectMovedAlongSpline {
 public:
  static CRTTIGameScript<SplineMoverDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Speed and acceleration are logged as separate entries, so the test also fixes their order:
  // speed first.
  void SetSplineSpeed(float v) override { LogTargetCall(*this, "SplineSpeed", v); }
  void SetSplineAcceleration(float v) override { LogTargetCall(*this, "SplineAccel", v); }
};
// The parent type decides which references accept the double, so it has to be the spline mover
// class and not GameObject.
CRTTIGameScript<SplineMoverDouble> SplineMoverDouble::s_RTTI("SplineMoverDouble", 0x2F9E4, &NoRTTIFields,
                                                             &ObjectMovedAlongSpline::s_RTTI);

// An AI character for the parameters whose references take only AI: the
// chase distances and the limp come through its chase face.
class AITargetDouble : public NewAI {
 public:
  static CRTTIGameScript<AITargetDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetChaseDistance(float a, float b, float c, bool d) override { LogTargetCall(*this, "Chase", a, b, c, d); }
  // A parameter that updates only one bound reads the other from here. With only the maximum
  // updated the log shows "Chase 111 2000 1 0", and with only a minimum of 50 it shows "Chase 50
  // 222 1 0".
  float GetChaseMinDistance() override { return 111.0f; }
  float GetChaseMaxDistance() override { return 222.0f; }
  void SetInjuried(bool v) override { LogTargetCall(*this, "Injuried", v); }
};
// Deriving from NewAI in the type system as well as in C++ gets this double past references that
// take only AI characters.
CRTTIGameScript<AITargetDouble> AITargetDouble::s_RTTI("AITargetDouble", 0x2F9E3, &NoRTTIFields, &NewAI::s_RTTI);

// The tests write a level as text, load it, run its act_ChangeParams and compare the calls in the
// script log with an expected list. A test that loads more than one level unloads the old one and
// clears the level pointer in between, because the object names A, B, P and Change are used again
// each time.
class ParamsTest : public LevelScriptTest {
 protected:
  // Loads the objects and "Change" (an act_ChangeParams holding "P"), runs it
  // `runs` times and answers the log.
  std::vector<std::string> Apply(const std::wstring& objects, const std::wstring& param, int runs = 1) {
    // Clearing comes before loading, so a call made while the level loads would also show up in
    // the answer. The parameters are expected to act only when the action runs.
    ScriptLog().clear();
    if (!LoadLevel(objects + param +
                   L"object(\"act_ChangeParams\", \"Change\") {\n  ref(\"aParams\", \"P\")\n}\n")) {
      // A failed load must not answer an empty list, because several cases expect no calls at all
      // and would then pass without having run anything.
      return {"no level"};
    }
    // The same action object runs each time in the same level, so a second run shows whether a
    // parameter remembers having been applied.
    for (int i = 0; i < runs; ++i) RunChange();
    return ScriptLogNames();
  }
  // Runs the named action as a chain of one, so nothing but that action's own parameter list can
  // add to the log.
  void RunChange(const char* name = "Change") {
    ActionList list;
    list.push_back(Find<Action>(name));
    RunActionChain(list);
  }
  static std::wstring Doubles() {
    // The offsets differ so that a default taken from one target and used for both would be
    // noticed.
    return L"object(\"ParamTargetDouble\", \"A\") {\n  float(\"defaultOffset\", 7)\n}\n"
           L"object(\"ParamTargetDouble\", \"B\") {\n  float(\"defaultOffset\", 9)\n}\n";
  }
  // The parameter object P of the class with A as single target (when the
  // class has one), then an empty entry, A and B in its list.
  static std::wstring Param(const wchar_t* cls, const wchar_t* single, const wchar_t* list,
                            const std::wstring& values) {
    // With "ParamHitReaction", "cTarget", an empty list name and no values this builds
    // object("ParamHitReaction", "P") { ref("cTarget", "A") }. The object is always named P,
    // because Apply's action refers to it by that name.
    std::wstring text = std::wstring(L"object(\"") + cls + L"\", \"P\") {\n";
    // An empty string means the class has no such field, and the line is left out. The first
    // character is enough to test for that.
    if (*single) text += std::wstring(L"  ref(\"") + single + L"\", \"A\")\n";
    if (*list) {
      // A is already the single target and appears again in the list, so a parameter that dropped
      // duplicates would give one A call instead of two. The empty entry comes first, so a loop
      // that stopped at it instead of skipping it would miss A and B.
      for (const wchar_t* entry : {L"", L"A", L"B"}) text += std::wstring(L"  ref(\"") + list + L"\", \"" + entry + L"\")\n";
    }
    return text + values + L"}\n";
  }
};

// Most cases expect the pattern A, A, B: the single target, then the two filled list entries.
// Classes without a single target give A, B, and those without a list give A alone. Where no
// values are written, the expected numbers are the class's defaults, so changing a default breaks
// a case here.
TEST_F(ParamsTest, TheSingleTargetGoesFirstThenTheListInOrderSkippingEmptyEntries) {
  using V = std::vector<std::string>;
  // An empty single or list name says the class lacks that field; Param then leaves it out of the
  // level text.
  const struct Case {
    const wchar_t* cls;
    const wchar_t* single;
    const wchar_t* list;
    std::wstring values;
    V calls;
  } cases[] = {
      {L"ParamFollowPlayer", L"cTarget", L"cTargets", L"  bool(\"bSmoothFollow\", 1)\n",
       {"A FollowPlayer 1 1 0", "A FollowPlayer 1 1 0", "B FollowPlayer 1 1 0"}},
      // Each target is asked for its own default.
      {L"ParamFollowOffset", L"cTarget", L"cTargets", L"  bool(\"bSetDefault\", 1)\n",
       {"A FollowOffset 7", "A FollowOffset 7", "B FollowOffset 9"}},
      {L"ParamFollowOffset", L"cTarget", L"cTargets", L"  float(\"fOffset\", 3)\n",
       {"A FollowOffset 3", "A FollowOffset 3", "B FollowOffset 3"}},
      {L"ParamForced_MoveSpeed", L"cTarget", L"aTargets", L"",
       {"A ForcedMoveSpeed -1", "A ForcedMoveSpeed -1", "B ForcedMoveSpeed -1"}},
      {L"ParamCoopMoveAnim", L"", L"m_Targets", L"",
       {"A MoveAnim 0 -1", "A MoveAnimActive 0", "B MoveAnim 0 -1", "B MoveAnimActive 0"}},
      {L"ParamCoopMoveAnim", L"", L"m_Targets", L"  enum(\"m_ForcedAlarmLevel\", \"EAlarmLevels::_CALM\")\n",
       {"A MoveAnim 0 0", "A MoveAnimActive 1", "B MoveAnim 0 0", "B MoveAnimActive 1"}},
      {L"ParamCanAvoidObstacles", L"", L"m_Targets", L"", {"A AvoidObstacles 1", "B AvoidObstacles 1"}},
      {L"ParamCanStopAndWait", L"", L"m_Targets", L"", {"A StopAndWait 1", "B StopAndWait 1"}},
      {L"ParamDisableTeleport", L"cTarget", L"aTargets", L"",
       {"A TeleportDisabled 1", "A TeleportDisabled 1", "B TeleportDisabled 1"}},
      {L"ParamBehaviorPreset", L"cTarget", L"cTargets", L"  enum(\"cPreset\", \"EBehaviorPresets::_SNIPER\")\n",
       {"A BehaviorPreset 3", "A BehaviorPreset 3", "B BehaviorPreset 3"}},
      {L"ParamCanEngageFight", L"cTarget", L"aTargets", L"  bool(\"bStopAttack\", 1)\n",
       {"A EngageFight 1 1", "A EngageFight 1 1", "B EngageFight 1 1"}},
      {L"ParamMaxDistToEnemyToAttack", L"", L"m_Targets", L"", {"A MaxDist 4000", "B MaxDist 4000"}},
      {L"ParamShotDeviation", L"", L"m_Targets", L"", {"A ShotDeviation 1", "B ShotDeviation 1"}},
      {L"ParamHitReaction", L"cTarget", L"", L"", {"A HitReaction 0"}},
      {L"ParamExtinguishFire", L"", L"m_Targets", L"  bool(\"m_Enable\", 1)\n",
       {"A ExtinguishFire 1", "B ExtinguishFire 1"}},
      // The recognition ranges go over even at -1: the AI decides.
      {L"ParamSightRange", L"cTarget", L"", L"", {"A SightRange 4000 -1 -1"}},
      {L"ParamHearingRange", L"cTarget", L"aTargets", L"",
       {"A HearingRange 4000", "A HearingRange 4000", "B HearingRange 4000"}},
      {L"ParamCanThrowLamp", L"cTarget", L"aTargets", L"", {"A ThrowLamp 1", "A ThrowLamp 1", "B ThrowLamp 1"}},
      {L"ParamForcedStationaryCannonTarget", L"m_Cannon", L"", L"  bool(\"m_ForceShoot\", 1)\n",
       {"A ForcedTarget none 1"}},
      {L"ParamGatling", L"m_Target", L"m_Targets", L"  bool(\"m_ReloadOff\", 1)\n",
       {"A ReloadingOff 1", "A ReloadingOff 1", "B ReloadingOff 1"}},
      {L"ParamGatling", L"m_Target", L"m_Targets", L"", {"A ReloadingOff 0", "A ReloadingOff 0", "B ReloadingOff 0"}},
      // A weapon target reads the multiplier out of the object it is handed.
      {L"ParamWeaponParams", L"cTarget", L"cTargets", L"  float(\"fDamageMult\", 2.5)\n",
       {"A WeaponDamage 2.5", "A WeaponDamage 2.5", "B WeaponDamage 2.5"}},
  };
  // Each case gets a fresh level, so nothing one parameter sets on A or B can carry over to the
  // next.
  for (const Case& c : cases) {
    // Names the class and values of the failing case, as all cases share one expectation line.
    // Copying wide characters one by one into a narrow string is enough because the table holds
    // plain ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.cls, c.cls + wcslen(c.cls)) << " "
                                    << std::string(c.values.begin(), c.values.end()));
    EXPECT_EQ(Apply(Doubles(), Param(c.cls, c.single, c.list, c.values)), c.calls);
    // The next case loads objects with the same names, so this level has to go first.
    engine::UnloadLevel(level);
    level = nullptr;
  }
}

// What counts as "no change" depends on the value: a speed near -1 is skipped, and so is a damage
// multiplier of -0.5, while a multiplier of 0 is a real setting and is passed on. In the log the
// first number of DamageMultiplier is the body part, 0 for the torso and 1 for the head.
TEST_F(ParamsTest, ValuesThatMeanNoChangeCallNothing) {
  using V = std::vector<std::string>;
  const struct Case {
    const wchar_t* cls;
    std::wstring values;
    V calls;
  } cases[] = {
      {L"ParamMotionSpeed", L"", {}},
      // The walk speed of all three alarm levels.
      {L"ParamMotionSpeed", L"  float(\"fSpeedValue\", 300)\n", {"A Speed 0 4 300", "A Speed 1 4 300", "A Speed 2 4 300"}},
      // -1 is recognised with a tolerance.
      {L"ParamMotionSpeed", L"  float(\"fSpeedValue\", -1.0005)\n", {}},
      {L"ParamMotionSpeed",
       L"  bool(\"bSetAllAlarmLevelsAtOnce\", 0)\n  enum(\"cAlarmLevel\", \"EAlarmLevels::_UPSET\")\n"
       L"  enum(\"cSpeed\", \"EMotionSpeeds::_RUN\")\n  float(\"fSpeedValue\", 5)\n"
       L"  float(\"fSpeedValueMultiplier\", 2)\n",
       {"A Speed 1 5 5", "A Multiplier 1 5 2"}},
      {L"ParamDamageMultipliers", L"  float(\"fHeadDamageMultiplier\", 2)\n", {"A DamageMultiplier 1 2"}},
      {L"ParamDamageMultipliers", L"  float(\"fTorsoDamageMultiplier\", 0)\n  float(\"fOtherDamageMultiplier\", -0.5)\n",
       {"A DamageMultiplier 0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.cls, c.cls + wcslen(c.cls)) << " "
                                    << std::string(c.values.begin(), c.values.end()));
    // Only the single target is filled, so each expected call appears once and a surplus call
    // comes from the values, not from the targets.
    EXPECT_EQ(Apply(Doubles(), Param(c.cls, L"cTarget", L"", c.values)), c.calls);
    engine::UnloadLevel(level);
    level = nullptr;
  }
}

TEST_F(ParamsTest, AllSpeedsOfAllAlarmLevelsAreEighteenCallsPerTarget) {
  // Only the multiplier is given. The speed value stays at its default, which calls nothing, so
  // each pair of alarm level and speed makes one call and not two.
  const std::vector<std::string> calls =
      Apply(Doubles(), Param(L"ParamMotionSpeed", L"cTarget", L"aTargets",
                             L"  bool(\"bSetAllSpeedsAtOnce\", 1)\n  float(\"fSpeedValueMultiplier\", 2)\n"));
  // Three alarm levels times six speeds make 18 calls, and three visits to targets make 54. The
  // check is an ASSERT because the lines below index into the list.
  ASSERT_EQ(calls.size(), 54u);  // A as single target, then A and B in the list
  EXPECT_EQ(calls.front(), "A Multiplier 0 1 2");
  // Speeds count from 1 to 6 inside each alarm level, so a call sits at level * 6 + speed - 1.
  // Index 5 is level 0, speed 6.
  EXPECT_EQ(calls[5], "A Multiplier 0 6 2");
  // By the same sum, 2 * 6 + 6 - 1 = 17 is the last call of the first visit to A.
  EXPECT_EQ(calls[17], "A Multiplier 2 6 2");
  EXPECT_EQ(calls.back(), "B Multiplier 2 6 2");
}

TEST_F(ParamsTest, RunningTwiceSetsTheSameValuesAgainAndATargetlessParamDoesNothing) {
  // The second run calls the setter again although the value has not changed: parameters keep no
  // record of having been applied.
  EXPECT_EQ(Apply(Doubles(), Param(L"ParamHitReaction", L"cTarget", L"", L""), 2),
            (std::vector<std::string>{"A HitReaction 0", "A HitReaction 0"}));
  // The second Apply loads another level into the same pointer, so the first is released here.
  engine::UnloadLevel(level);
  level = nullptr;
  // An empty answer also proves that the level loaded, since a failed load would answer "no
  // level".
  EXPECT_TRUE(Apply(Doubles(), Param(L"ParamCanBleed", L"", L"", L"")).empty());
}

// A gun list keeps a place for an object that is no gun, and skips it.
TEST_F(ParamsTest, AGatlingListEntryOfAnotherClassStaysEmptyAndIsSkipped) {
  // W derives from GameObject but is no gun, so it is a valid object of the wrong type and not an
  // unknown name.
  const std::wstring objects = Doubles() + L"object(\"WorldTargetDouble\", \"W\")\n";
  const std::wstring param =
      L"object(\"ParamGatling\", \"P\") {\n  ref(\"m_Targets\", \"W\")\n  ref(\"m_Targets\", \"B\")\n"
      L"  ref(\"m_Targets\", \"B\")\n  bool(\"m_ReloadOff\", 1)\n}\n";
  // B is listed twice and is called twice, while W adds nothing. The entries after the refused one
  // are still reached.
  EXPECT_EQ(Apply(objects, param), (std::vector<std::string>{"B ReloadingOff 1", "B ReloadingOff 1"}));
  const auto* gatling = Find<ParamGatling>("P");
  ASSERT_NE(gatling, nullptr);
  // Three entries were written and three are kept. The refused one holds null instead of being
  // removed, so code that walks such a list has to check every entry.
  ASSERT_EQ(gatling->m_Targets.size(), 3u);
  EXPECT_EQ(gatling->m_Targets[0], nullptr);
}

TEST_F(ParamsTest, SplineMoversCowsAndChasersFollowTheirOwnRules) {
  using V = std::vector<std::string>;
  // All four sets use the names A and B, so the one Param helper can write the references for any
  // of them; only the class behind the names changes.
  const std::wstring movers = L"object(\"WorldTargetDouble\", \"A\")\nobject(\"WorldTargetDouble\", \"B\")\n";
  const std::wstring splineMovers = L"object(\"SplineMoverDouble\", \"A\")\nobject(\"SplineMoverDouble\", \"B\")\n";
  const std::wstring cows = L"object(\"CowDouble\", \"A\")\nobject(\"CowDouble\", \"B\")\n";
  // The chase and limp parameters take AI characters only.
  const std::wstring ais = L"object(\"AITargetDouble\", \"A\")\nobject(\"AITargetDouble\", \"B\")\n";
  // In the cow cases the order matters too. A cow gets its walk type and then the matching speed
  // before the next cow is visited, but grazing is set in a second pass: the last case logs both
  // cows' walk calls before "A CanEat 0" and "B CanEat 0".
  const struct Case {
    const wchar_t* cls;
    const wchar_t* single;
    const wchar_t* list;
    std::wstring values;
    V calls;
  } cases[] = {
      {L"ParamChaseDistance", L"", L"m_Targets", L"", {}},
      // The bound not updated is the AI's own.
      {L"ParamChaseDistance", L"", L"m_Targets", L"  bool(\"m_UpdateMaxDist\", 1)\n",
       {"A Chase 111 2000 1 0", "B Chase 111 2000 1 0"}},
      {L"ParamChaseDistance", L"", L"m_Targets", L"  bool(\"m_UpdateMinDist\", 1)\n  float(\"m_MinDistance\", 50)\n",
       {"A Chase 50 222 1 0", "B Chase 50 222 1 0"}},
      {L"ParamInjuried", L"cTarget", L"", L"  bool(\"bInjuried\", 1)\n", {"A Injuried 1"}},
      // The wagon's speed takes wagons only: another mover is refused (the
      // wagons' own game test sets a real one).
      {L"ParamWagonSpeed", L"cWagon", L"", L"", {}},
      {L"ParamWagonSpeed", L"cWagon", L"", L"  float(\"fAccel\", 50)\n", {}},
      {L"ParamObjectSpeed", L"cObject", L"", L"  float(\"fSpeed\", 3)\n  float(\"fAccel\", 4)\n",
       {"A SplineSpeed 3", "A SplineAccel 4"}},
      // The defaults make the cows run and leave their grazing alone.
      {L"ParamCow", L"m_Target", L"m_Targets", L"",
       {"A WalkType 1", "A MoveSpeed 30", "A WalkType 1", "A MoveSpeed 30", "B WalkType 1", "B MoveSpeed 30"}},
      {L"ParamCow", L"m_Target", L"m_Targets",
       L"  bool(\"m_ChangeWalkType\", 0)\n  bool(\"m_ChangeCanEatGrass\", 1)\n  bool(\"m_CanEatGrass\", 1)\n",
       {"A CanEat 1", "A CanEat 1", "B CanEat 1"}},
      {L"ParamCow", L"", L"m_Targets", L"  enum(\"m_WalkType\", \"Cow::CowWalking\")\n  bool(\"m_ChangeCanEatGrass\", 1)\n",
       {"A WalkType 0", "A MoveSpeed 5", "B WalkType 0", "B MoveSpeed 5", "A CanEat 0", "B CanEat 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.cls, c.cls + wcslen(c.cls)) << " "
                                    << std::string(c.values.begin(), c.values.end()));
    // Picks the kind of object the class's references accept. A new case whose class needs a
    // special target has to be added here, or it gets the plain movers, is refused, and logs
    // nothing.
    const bool ai = std::wstring(c.cls) == L"ParamChaseDistance" || std::wstring(c.cls) == L"ParamInjuried";
    const bool splineOnly = std::wstring(c.cls) == L"ParamObjectSpeed";
    const bool cowsOnly = std::wstring(c.cls) == L"ParamCow";
    // ParamWagonSpeed falls through to the plain movers on purpose: the cases expect no calls
    // because the reference does not take them.
    EXPECT_EQ(Apply(ai ? ais : (splineOnly ? splineMovers : (cowsOnly ? cows : movers)),
                    Param(c.cls, c.single, c.list, c.values)),
              c.calls);
    engine::UnloadLevel(level);
    level = nullptr;
  }
}

// Pawns are real targets: health, threshold, fire, multipliers, bleeding,
// step noise, ragdoll, side, importance and the player's active target.
TEST_F(ParamsTest, PawnsTakeTheValuesThemselves) {
  // One action applies thirteen parameter objects in a single run, with an empty entry after the
  // third. The checks on Fire and those after it therefore also show that an empty entry does not
  // end the list.
  ASSERT_TRUE(LoadLevel(
      L"object(\"Pawn\", \"Rider\")\nobject(\"Pawn\", \"Other\")\n"
      L"object(\"ParamHealth\", \"Health\") {\n  ref(\"cTarget\", \"Rider\")\n}\n"
      L"object(\"ParamHealth\", \"NoMax\") {\n  ref(\"cTarget\", \"Other\")\n  float(\"fHealth\", 40)\n"
      L"  float(\"fMaxHealth\", 0)\n}\n"
      L"object(\"ParamDamageThreshold\", \"Threshold\") {\n  ref(\"aTargets\", \"Rider\")\n"
      L"  float(\"fDamageThreshold\", -5)\n}\n"
      L"object(\"ParamFlammability\", \"Fire\") {\n  ref(\"cTarget\", \"Rider\")\n}\n"
      L"object(\"ParamCanBurnOut\", \"BurnOut\") {\n  ref(\"cTarget\", \"Rider\")\n  bool(\"m_CanBurnOut\", 0)\n}\n"
      L"object(\"ParamDamageMultipliers\", \"Mult\") {\n  ref(\"cTarget\", \"Rider\")\n"
      L"  float(\"fHeadDamageMultiplier\", 0)\n}\n"
      L"object(\"ParamCanBleed\", \"Bleed\") {\n  ref(\"aTargets\", \"Rider\")\n}\n"
      L"object(\"ParamStepsNoise\", \"Quiet\") {\n  ref(\"cTarget\", \"Rider\")\n  float(\"fNoiseRange\", 0)\n}\n"
      L"object(\"ParamStepsNoise\", \"Ignored\") {\n  ref(\"cTarget\", \"Other\")\n  float(\"fNoiseRange\", -0.5)\n}\n"
      L"object(\"ParamBodyPhysics\", \"Body\") {\n  ref(\"cTarget\", \"Rider\")\n}\n"
      L"object(\"ParamConflictSide\", \"Side\") {\n  ref(\"cTarget\", \"Rider\")\n"
      L"  enum(\"cConflictSide\", \"EConflictSide::_COUNTER_ALL\")\n}\n"
      L"object(\"ParamTargetImportance\", \"Importance\") {\n  ref(\"m_Targets\", \"Rider\")\n"
      L"  float(\"m_Importance\", 80)\n}\n"
      L"object(\"ParamActiveTargetForPlayer\", \"Active\") {\n  ref(\"aTargets\", \"Rider\")\n"
      L"  enum(\"cActiveTargetForPlayer\", \"EActiveTargetForPlayer::_ACTIVE_TARGET\")\n}\n"
      L"object(\"act_ChangeParams\", \"Change\") {\n"
      L"  ref(\"aParams\", \"Health\")\n  ref(\"aParams\", \"NoMax\")\n  ref(\"aParams\", \"Threshold\")\n"
      L"  ref(\"aParams\", \"\")\n  ref(\"aParams\", \"Fire\")\n  ref(\"aParams\", \"BurnOut\")\n"
      L"  ref(\"aParams\", \"Mult\")\n  ref(\"aParams\", \"Bleed\")\n  ref(\"aParams\", \"Quiet\")\n"
      L"  ref(\"aParams\", \"Ignored\")\n  ref(\"aParams\", \"Body\")\n  ref(\"aParams\", \"Side\")\n"
      L"  ref(\"aParams\", \"Importance\")\n  ref(\"aParams\", \"Active\")\n}\n"));
  auto* rider = Find<Pawn>("Rider");
  auto* other = Find<Pawn>("Other");
  ASSERT_NE(rider, nullptr);
  ASSERT_NE(other, nullptr);
  // The starting values are chosen to differ from what is expected later: health has to move from
  // 10 to 100, and a maximum of 250 has to survive.
  rider->fHealth = 10.0f;
  rider->fMaxHealth = 250.0f;
  // Read before the run, because the Ignored object must leave this pawn's noise as it was,
  // whatever its default is.
  const float otherWalkNoise = other->m_StepNoise[4];
  // Without this a noise of 0 after the run would prove nothing, as it could have been 0 from the
  // start.
  ASSERT_GT(rider->m_StepNoise[4], 0.0f);
  // Pins the state before the run, so the 1 at the end is known to come from the Active object.
  EXPECT_EQ(rider->m_ActiveTargetForPlayer, 3);
  RunChange();
  // The Health object gives no numbers, so 100 is its default health, and its default for the
  // maximum means no change.
  EXPECT_FLOAT_EQ(rider->fHealth, 100.0f);
  EXPECT_FLOAT_EQ(rider->fMaxHealth, 250.0f);
  EXPECT_FLOAT_EQ(other->fHealth, 40.0f);
  // A maximum of 0 is a real value and is written. It does not pull the health of 40 down with it.
  EXPECT_FLOAT_EQ(other->fMaxHealth, 0.0f);
  // Negative thresholds are stored as they are, unlike a negative step noise, which is ignored.
  // The rule for "no change" belongs to each parameter and cannot be assumed from another.
  EXPECT_FLOAT_EQ(rider->fDamageThreshold, -5.0f);
  EXPECT_FLOAT_EQ(rider->m_fFlammability, 0.7f);
  EXPECT_FALSE(rider->m_CanBurnOut);
  EXPECT_FLOAT_EQ(rider->GetDamageMultiplier(1), 0.0f);
  // The torso keeps its multiplier of 1, so setting the head to 0 touched that part only.
  EXPECT_FLOAT_EQ(rider->GetDamageMultiplier(0), 1.0f);
  EXPECT_TRUE(rider->bCanBleed);
  EXPECT_FLOAT_EQ(rider->m_StepNoise[4], 0.0f);
  EXPECT_FLOAT_EQ(other->m_StepNoise[4], otherWalkNoise);
  EXPECT_FALSE(rider->m_bRagdollOnDeath);
  EXPECT_EQ(rider->cConflictSide, EConflictSide::_COUNTER_ALL);
  EXPECT_FLOAT_EQ(rider->fTargetImportance, 80.0f);
  EXPECT_EQ(rider->m_ActiveTargetForPlayer, 1);
}

TEST_F(ParamsTest, UnimportanceAndMaterialsGoToTheEngine) {
  ASSERT_TRUE(LoadLevel(
      L"object(\"ModelObject\", \"Rock\")\nobject(\"ModelObject\", \"Tree\")\n"
      L"object(\"ParamUnimportance\", \"Nothing\") {\n  ref(\"cTarget\", \"Rock\")\n}\n"
      L"object(\"ParamUnimportance\", \"Threshold\") {\n  ref(\"aTargets\", \"Tree\")\n"
      L"  float(\"fUnimportanceThreshold\", 0)\n}\n"
      L"object(\"ParamReplaceMaterial\", \"Half\") {\n  ref(\"cTarget\", \"Rock\")\n  text(\"sOldMaterial\", \"moss\")\n}\n"
      L"object(\"ParamReplaceMaterial\", \"Swap\") {\n  ref(\"cTarget\", \"Rock\")\n  text(\"sOldMaterial\", \"moss\")\n"
      L"  text(\"sNewMaterial\", \"snow\")\n}\n"
      L"object(\"act_ChangeParams\", \"Change\") {\n  ref(\"aParams\", \"Nothing\")\n  ref(\"aParams\", \"Threshold\")\n"
      L"  ref(\"aParams\", \"Half\")\n  ref(\"aParams\", \"Swap\")\n}\n"));
  // Cleared after the load and before the run, so the comparison of the whole log below sees only
  // what the parameters caused.
  engine::HostCallLog().Clear();
  RunChange();
  auto* rock = Find<ControlObject>("Rock");
  auto* tree = Find<ControlObject>("Tree");
  // The object named Nothing carries no values, and both of the rock's numbers stay at -1.
  EXPECT_FLOAT_EQ(rock->GetUnImportanceFactor(), -1.0f);
  EXPECT_FLOAT_EQ(rock->GetUnImportanceThreshold(), -1.0f);
  EXPECT_FLOAT_EQ(tree->GetUnImportanceFactor(), -1.0f);
  // A threshold of 0 is passed on while the factor, which was not given, stays at -1: the two are
  // decided separately.
  EXPECT_FLOAT_EQ(tree->GetUnImportanceThreshold(), 0.0f);
  // A single entry is expected although two objects ask for a replacement, because Half names no
  // new material and is skipped. The space at the end is part of the logged text and has to match.
  EXPECT_EQ(engine::HostCallLog().Entries(), (std::vector<std::string>{"ReplaceMaterial moss snow "}));
}

// Level data may name one parameter object twice, or in two actions: it is
// deleted once (the sanitizer build would catch a second delete).
TEST_F(ParamsTest, AParamSharedByListsIsDeletedOnce) {
  ASSERT_TRUE(LoadLevel(Doubles() + Param(L"ParamHitReaction", L"cTarget", L"", L"") +
                        L"object(\"act_ChangeParams\", \"First\") {\n  ref(\"aParams\", \"P\")\n  ref(\"aParams\", \"P\")\n}\n"
                        L"object(\"act_ChangeParams\", \"Second\") {\n  ref(\"aParams\", \"P\")\n}\n"));
  ScriptLog().clear();
  RunChange("First");
  // The parameter is applied once for each entry, so listing it twice gives two calls; sharing
  // matters only when it is deleted.
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"A HitReaction 0", "A HitReaction 0"}));
  // The id is taken while the object exists. After the deletion a kept pointer would dangle, but
  // an id can still be looked up.
  const int paramId = Find<GameObject>("P")->GetID();
  // Deleting the action takes its parameter objects with it, and this one stands in the list
  // twice.
  g_pObjectManager->DeleteObject(Find<GameObject>("First"));
  EXPECT_EQ(level->GetObjectByID(paramId), nullptr);
  // The other action still has its one entry. Only the size is checked, since the object behind it
  // has been deleted.
  EXPECT_TRUE(Find<act_ChangeParams>("Second")->aParams.size() == 1u);
  // Unloading deletes the second action, whose list also named the parameter. Doing it inside the
  // test puts that step within what the test covers.
  engine::UnloadLevel(level);
  level = nullptr;
}

// Nothing of the game takes these faces: a reference typed by one refuses
// every object, so the parameter objects apply without a target.
TEST_F(ParamsTest, FacesNoClassTakesLeaveTheirParamsWithoutTargets) {
  ASSERT_TRUE(LoadLevel(Doubles() + L"object(\"Pawn\", \"Rider\")\n"
                        L"object(\"ParamVisibilityFactor\", \"V\") {\n  float(\"fVisibilityFactor\", 1)\n}\n"
                        L"object(\"ParamFallDamage\", \"F\")\nobject(\"ParamHorseParams\", \"H\")\n"
                        L"object(\"act_ChangeParams\", \"Change\") {\n  ref(\"aParams\", \"V\")\n  ref(\"aParams\", \"F\")\n"
                        L"  ref(\"aParams\", \"H\")\n}\n"));
  // Tries a double that takes many faces and a real pawn, so the refusal does not depend on one
  // kind of object.
  for (const char* name : {"A", "Rider"}) {
    auto* target = Find<GameObject>(name);
    // The reference is set through the registered field, because that is where the type is
    // checked. Assigning to cTarget directly would leave the check out and test nothing.
    dynamic_cast<CRTTIFieldPtr*>(ParamVisibilityFactor::s_RTTI.FindField("cTarget"))->SetObject(Find<GameObject>("V"), target);
    dynamic_cast<CRTTIFieldPtr*>(ParamFallDamage::s_RTTI.FindField("cTarget"))->SetObject(Find<GameObject>("F"), target);
  }
  // Null here means both attempts were refused, as the field would otherwise hold the last object
  // set.
  EXPECT_EQ(Find<ParamVisibilityFactor>("V")->cTarget, nullptr);
  EXPECT_EQ(Find<ParamFallDamage>("F")->cTarget, nullptr);
  ScriptLog().clear();
  // All three parameters run without a target, so this also shows that applying one with a null
  // target is harmless.
  RunChange();
  EXPECT_TRUE(ScriptLog().empty());
}

}  // namespace
}  // namespace level_script_test
