#pragma once
// Small actions of the generic vocabulary: one action of a list at random,
// an action chain, an engine script line, time of day and weather, named
// regions, occluders and a horse's reins. act_ChangeParams is in Param.h.

#include <memory>

#include "foundation/OrderRandomizerByte.h"
#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/ObjectActions.h"

class Actor;

// What the actions need of the level's time-and-weather controller; the
// controller class itself belongs to the world objects and is found by name.
class ITimeAndWeatherTransition {
 public:
  static constexpr const char* kControllerClass = "CTimeAndWeatherController";
  virtual ~ITimeAndWeatherTransition() = default;
  virtual float GetDayTime() const = 0;
  virtual float GetWeather() const = 0;
  virtual void StartTransition(float dayTime, float weather, float seconds) = 0;
};

class act_RandomAction : public Action {
 public:
  static constexpr int kClassId = 0x20021;
  static CRTTIGameScript<act_RandomAction> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void InvokeAction() override;
  // Chunk 130 around the action's save, then the bag.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  const OrderRandomizerByte* GetBag() const { return m_Bag.get(); }

  ActionList aActions;
  bool bUseRandomOrder = false;

 private:
  int NextIndex();
  std::unique_ptr<OrderRandomizerByte> m_Bag;
};

class act_Run : public Action {
 public:
  static constexpr int kClassId = 0x20020;
  static CRTTIGameScript<act_Run> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;
  int GetStatusEditor(const char* fieldName) override;
  // The editor's check of the placed object: a run without a chain is reported.
  virtual void Validate();

  ActionChain* cChain = nullptr;
};

// The line goes to the engine's expression evaluator and nowhere else: level
// data is code, so it never reaches a shell or a file name.
class act_Script : public Action {
 public:
  static constexpr int kClassId = 0x2001F;
  static CRTTIGameScript<act_Script> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  qrv::string sScript;
};

class act_TimeAndWeather : public Action {
 public:
  static constexpr int kClassId = 0x2009E;
  static CRTTIGameScript<act_TimeAndWeather> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  // -1 keeps the current value.
  float m_DayTime = -1.0f;
  float m_Weather = -1.0f;
  float m_Time = 1.0f;
};

enum class EBubbleBoundary : int { START = 0, END = 1 };

class act_Bubble : public Action {
 public:
  static constexpr int kClassId = 0x20094;
  static CRTTIGameScript<act_Bubble> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  qrv::string m_Name;
  EBubbleBoundary m_BoundaryType = EBubbleBoundary::START;
};

class act_OccluderActivity : public Action {
 public:
  static constexpr int kClassId = 0x20024;
  static CRTTIGameScript<act_OccluderActivity> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  EAppear cType = EAppear::_APPEAR;
  int iOccluderID = 0;
};

enum class EMountReinsToHand : int { BOTH = 0, LEFT = 1, RIGHT = 2 };

class act_MountHorseReins : public Action {
 public:
  static constexpr int kClassId = 0x2009F;
  // The cloth node of each rein that the rider's hand holds.
  static constexpr int kReinNode = 12;
  static CRTTIGameScript<act_MountHorseReins> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  Actor* m_HorseRider = nullptr;
  Actor* m_Horse = nullptr;
  bool m_Mount = true;
  EMountReinsToHand m_RidersHand = EMountReinsToHand::BOTH;

 private:
  void MountRein(const char* cloth, const char* hand);
  void ReleaseRein(const char* cloth);
};
