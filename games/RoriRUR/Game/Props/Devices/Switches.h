#pragma once
// The town's wiring. Devices never tell each other that power came or went:
// a device that needs power asks its source when it matters, and that source
// may ask its own, so a query walks the chain (lamp, switch, generator).
// Switches, buttons, sensors and alarms push on or off to what they control,
// and only when used or created; turning a generator off turns nothing off
// by itself.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"

class ISwitchable {
 public:
  static CRTTIInterface s_RTTI;
  ISwitchable();
  ISwitchable(const ISwitchable&) = delete;
  ISwitchable& operator=(const ISwitchable&) = delete;
  virtual ~ISwitchable();
  virtual void TurnOn() = 0;
  virtual void TurnOff() = 0;
  virtual bool IsTurnedOn() = 0;
  virtual bool IsPowered() = 0;
  // Devices alive now: a power query walks no more links than this.
  static int GetLiveCount();
};

// A device with numbered states; the mine cage is the one there is.
class ISwitchableMultiState {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ISwitchableMultiState() = default;
  virtual void SetState(int state) = 0;
  virtual void GoToState(int state) = 0;
  virtual int GetCurrentState() = 0;
  virtual int GetTargetState() = 0;
  virtual int GetStateCount() = 0;
  virtual void RequestState(int state) = 0;
  virtual void ClearRequest(int state) = 0;
  virtual bool IsPowered() = 0;
};

class IDisplayMultiState {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IDisplayMultiState() = default;
  virtual void SetState(unsigned state) = 0;
  virtual unsigned GetState() = 0;
};

using SwitchableList = qrv::vector<ISwitchable*>;
using MultiStateList = qrv::vector<ISwitchableMultiState*>;

namespace devices {
// The source's answer, or false without one. A chain wired back onto itself
// answers unpowered once it has walked as many links as there are devices.
bool IsSourcePowered(ISwitchable* source);
// What a switch or an alarm pushes: every object off while the pusher is off
// or its source is not turned on, otherwise every object on.
void PushState(bool on, ISwitchable* source, const SwitchableList& objects);
// "powered=yes source=Name" for the dump; "source=none" without a source.
void DescribePower(std::string& out, bool powered, ISwitchable* source);
// The lever's clip ("lever" element, "TurnOn" or "TurnOff"), played once.
void PlayClip(ModelObject& model, const char* element, const char* clip, float morphTime);
}  // namespace devices

class PowerSource : public ModelObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280CF;
  static CRTTIGameScript<PowerSource> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void TurnOn() override { m_TurnedOn = true; }
  void TurnOff() override { m_TurnedOn = false; }
  bool IsTurnedOn() override { return m_TurnedOn; }
  bool IsPowered() override { return m_TurnedOn; }
  void DescribeState(std::string& out) override;

  bool m_TurnedOn = true;
  // The editor's record of what the generator feeds; consumers name their source.
  SwitchableList out;
};

class SwitchOnOff : public TriggerObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280CB;
  static CRTTIGameScript<SwitchOnOff> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SwitchOnOff();
  virtual void PushState();

  void OnCreate() override;
  bool PerformUse(IUsingActor* player, int type) override;
  void TurnOn() override { m_TurnedOn = true; }
  void TurnOff() override { m_TurnedOn = false; }
  bool IsTurnedOn() override { return m_TurnedOn; }
  bool IsPowered() override;
  void DescribeState(std::string& out) override;

  ISwitchable* m_PowerSource = nullptr;
  SwitchableList m_ControlledObjects;
  bool m_TurnedOn = false;

 private:
  void ShowLever();
};

class ElectricButton : public TriggerObject {
 public:
  static constexpr int kClassId = 0x280D0;
  static CRTTIGameScript<ElectricButton> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ElectricButton();
  bool PerformUse(IUsingActor* player, int type) override;
  void DescribeState(std::string& out) override;

  MultiStateList m_ControlledObjects;
  SwitchableList m_ControlledObjects2;
  int m_Level = 0;
};

// A number keypad: digit keys call the cage to a stop while the player stands by.
class SwitchMultiState : public TriggerObject {
 public:
  static constexpr int kClassId = 0x280CC;
  static constexpr float kReach = 400.0f;
  static CRTTIGameScript<SwitchMultiState> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SwitchMultiState();
  void OnCreate() override;
  bool OnInputKey(int key, bool pressed) override;
  void DescribeState(std::string& out) override;
  // The state a scan code selects: 2 to 10 give 1 to 9, 11 gives 0; -1 for other keys.
  static int StateOfKey(int key);

  MultiStateList m_ControlledObjects;

 private:
  bool PlayerWithinReach() const;
  int lastRequested = -1;
};
