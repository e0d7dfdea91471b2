/*
 * Carries on/off commands and numbered-state requests from the devices a player uses to the
 * devices wired to them. Commands travel forwards: PerformUse or OnInputKey goes through a list of
 * controlled objects and calls TurnOn, TurnOff or RequestState on its entries. Power questions
 * travel backwards: IsPowered on a switch asks its source through devices::IsSourcePowered, which
 * can recurse up the chain and is bounded by the number of live ISwitchable objects. TurnOn and
 * TurnOff on a generator or a switch set just its own flag, so a command goes one step down the
 * wiring and is not passed on.
 */
#include "games/RoriRUR/Game/Props/Devices/Switches.h"

#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/level/control_object.h"

CRTTIInterface ISwitchable::s_RTTI("ISwitchable");
CRTTIInterface ISwitchableMultiState::s_RTTI("ISwitchableMultiState");
CRTTIInterface IDisplayMultiState::s_RTTI("IDisplayMultiState");

namespace {

int g_LiveSwitchables = 0;
// Depth of the power query now running; each link adds one on the way in and takes it off on the
// way out, so it is back at zero between queries.
int g_PowerLinksWalked = 0;

// The wiring lists as the editor shows them.
template <typename Owner, typename Container, typename T>
void WiringList(RTTIFields<Owner>& fields, Container Owner::*member, CRTTI& target, const char* name,
                const char* descriptor) {
  // The "template" keyword is needed because fields depends on Owner. The target passed in has to
  // be the type record of T, the type the list points to.
  fields.template Pointers<Container, T>(member, target, name, descriptor);
}

const char* NameOf(ISwitchable* device) {
  // A cross-cast from the interface to the object that carries it. A null device casts to null, so
  // it gives "none" just like a device that is no IGSObject.
  const auto* object = dynamic_cast<IGSObject*>(device);
  return object ? object->GetName() : "none";
}

}  // namespace

// Copying is deleted, so this constructor and the destructor see every device come and go, and the
// count can serve as the limit for power queries.
ISwitchable::ISwitchable() { ++g_LiveSwitchables; }
ISwitchable::~ISwitchable() { --g_LiveSwitchables; }
int ISwitchable::GetLiveCount() { return g_LiveSwitchables; }

namespace devices {

bool IsSourcePowered(ISwitchable* source) {
  if (!source) return false;
  // A chain without a loop has no more links than there are devices, so the limit cuts only loops.
  // With two live switches, both on and each the other's source, the query takes two links, finds
  // 2 >= 2 on the third and answers false all the way back.
  if (g_PowerLinksWalked >= ISwitchable::GetLiveCount()) return false;
  ++g_PowerLinksWalked;
  const bool powered = source->IsPowered();
  --g_PowerLinksWalked;
  return powered;
}

void PushState(bool on, ISwitchable* source, const SwitchableList& objects) {
  // The source is asked IsTurnedOn, not IsPowered, so just the nearest link counts here: a source
  // that is on but has no power of its own still lets "on" through. No source at all counts as
  // feeding.
  const bool feeds = on && (!source || source->IsTurnedOn());
  for (ISwitchable* object : objects) {
    if (!object) continue;
    if (feeds) {
      object->TurnOn();
    } else {
      object->TurnOff();
    }
  }
}

void DescribePower(std::string& out, bool powered, ISwitchable* source) {
  char text[160];
  // The name is cut at 60 characters; with the 20 of fixed text the line stays well inside the
  // buffer.
  std::snprintf(text, sizeof text, " powered=%s source=%.60s", powered ? "yes" : "no", NameOf(source));
  out += text;
}

void PlayClip(ModelObject& model, const char* element, const char* clip, float morphTime) {
  const int id = model.GetAnimID(model.GetElementID(element), clip);
  // A model without the element's clip reports a negative id and is left as it stands, its morph
  // time untouched.
  if (id < 0) return;
  SetMorphTimeOfRootElement(&model, morphTime);
  ModelPlayAnimLooped(&model, 1, id);
}

}  // namespace devices

// ---- PowerSource ----

CRTTIGameScript<PowerSource> PowerSource::s_RTTI("PowerSource", PowerSource::kClassId, &PowerSource::RegisterFields,
                                                 &ModelObject::s_RTTI);

void PowerSource::RegisterFields() {
  RTTIFields<PowerSource> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  fields.Value<CRTTIFieldBool>(&PowerSource::m_TurnedOn, "m_TurnedOn",
                               "f:EDIT;e:CHECKBOX;d:enables/disables power source;c:POWER_SOURCE;")
      .Compress<bool>(4, false, true, 2, "bool");
  WiringList<PowerSource, SwitchableList, ISwitchable>(fields, &PowerSource::out, ISwitchable::s_RTTI, "out",
                                                       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Connected devices/switches;");
}

void PowerSource::DescribeState(std::string& out) { out += m_TurnedOn ? "on" : "off"; }

// ---- SwitchOnOff ----

CRTTIGameScript<SwitchOnOff> SwitchOnOff::s_RTTI("SwitchOnOff", SwitchOnOff::kClassId, &SwitchOnOff::RegisterFields,
                                                 &TriggerObject::s_RTTI);

void SwitchOnOff::RegisterFields() {
  RTTIFields<SwitchOnOff> fields(s_RTTI);
  fields.Interface(ISwitchable::s_RTTI);
  fields.Pointer<ISwitchable>(&SwitchOnOff::m_PowerSource, ISwitchable::s_RTTI, "m_PowerSource",
                              "f:EDIT;e:EXPANDABLE;c:SWITCHONOFF;d:power supply or other switch;")
      .Compress<int>(1, -1, 1000, 0, "int");
  WiringList<SwitchOnOff, SwitchableList, ISwitchable>(fields, &SwitchOnOff::m_ControlledObjects, ISwitchable::s_RTTI,
                                                       "m_ControlledObjects", "f:EDIT;e:EXPANDABLE;c:SWITCHONOFF;");
  fields.Value<CRTTIFieldBool>(&SwitchOnOff::m_TurnedOn, "m_TurnedOn",
                               "f:EDIT;e:CHECKBOX;d:enables/disables switch;c:SWITCHONOFF;")
      .Compress<bool>(4, false, true, 2, "bool");
}

SwitchOnOff::SwitchOnOff() { eIconUse = EIconUse::GET; }

// Virtual, and both OnCreate and PerformUse go through it, so an override changes what is pushed
// at both moments.
void SwitchOnOff::PushState() { devices::PushState(m_TurnedOn, m_PowerSource, m_ControlledObjects); }

// The test for a missing source has to come first: IsSourcePowered answers false for null, while a
// switch wired to no source counts as powered whenever it is on.
bool SwitchOnOff::IsPowered() { return m_TurnedOn && (!m_PowerSource || devices::IsSourcePowered(m_PowerSource)); }

void SwitchOnOff::OnCreate() {
  TriggerObject::OnCreate();
  // Brings the controlled objects into line with the switch's starting position. A switch that
  // starts off turns its objects off here, even those that were set on themselves.
  PushState();
  SetFlag(0x100000);
  ClearFlag(4);
  ShowLever();
}

void SwitchOnOff::ShowLever() { devices::PlayClip(*this, "lever", m_TurnedOn ? "TurnOn" : "TurnOff", 0.1f); }

bool SwitchOnOff::PerformUse(IUsingActor* player, int type) {
  const bool done = TriggerObject::PerformUse(player, type);
  if (type != kUseTypeDefault) return done;
  // The flag flips before the other two steps because both read it. For the default use the base's
  // answer is dropped and the use counts as done.
  m_TurnedOn = !m_TurnedOn;
  PushState();
  ShowLever();
  return true;
}

void SwitchOnOff::DescribeState(std::string& out) {
  out += m_TurnedOn ? "on" : "off";
  devices::DescribePower(out, IsPowered(), m_PowerSource);
  out += bActiveTrigger ? " enabled" : " disabled";
}

// ---- ElectricButton ----

CRTTIGameScript<ElectricButton> ElectricButton::s_RTTI("ElectricButton", ElectricButton::kClassId,
                                                       &ElectricButton::RegisterFields, &TriggerObject::s_RTTI);

void ElectricButton::RegisterFields() {
  RTTIFields<ElectricButton> fields(s_RTTI);
  WiringList<ElectricButton, MultiStateList, ISwitchableMultiState>(
      fields, &ElectricButton::m_ControlledObjects, ISwitchableMultiState::s_RTTI, "m_ControlledObjects",
      "f:EDIT;e:EXPANDABLE;c:ELECTRICBUTTON;");
  WiringList<ElectricButton, SwitchableList, ISwitchable>(fields, &ElectricButton::m_ControlledObjects2,
                                                          ISwitchable::s_RTTI, "m_ControlledObjects2",
                                                          "f:EDIT;e:EXPANDABLE;c:ELECTRICBUTTON;");
  fields.Value<CRTTIFieldInt>(&ElectricButton::m_Level, "m_Level", "f:EDIT;d:level ID;");
}

ElectricButton::ElectricButton() { eIconUse = EIconUse::GET; }

bool ElectricButton::PerformUse(IUsingActor* player, int type) {
  const bool done = TriggerObject::PerformUse(player, type);
  if (type != kUseTypeDefault) return done;
  // Devices without power are skipped and nothing is queued for them, so a press made during a
  // power cut has no effect later. Each device is asked for itself; the button has no source of
  // its own.
  for (ISwitchableMultiState* object : m_ControlledObjects) {
    if (object && object->IsPowered()) object->RequestState(m_Level);
  }
  for (ISwitchable* object : m_ControlledObjects2) {
    if (!object || !object->IsPowered()) continue;
    // Each object is flipped from its own state, so a list of mixed devices stays mixed: one on
    // and one off become one off and one on.
    if (object->IsTurnedOn()) {
      object->TurnOff();
    } else {
      object->TurnOn();
    }
  }
  return true;
}

void ElectricButton::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "level=%d", m_Level);
  out += text;
  out += bActiveTrigger ? " enabled" : " disabled";
}

// ---- SwitchMultiState ----

CRTTIGameScript<SwitchMultiState> SwitchMultiState::s_RTTI("SwitchMultiState", SwitchMultiState::kClassId,
                                                           &SwitchMultiState::RegisterFields, &TriggerObject::s_RTTI);

void SwitchMultiState::RegisterFields() {
  RTTIFields<SwitchMultiState> fields(s_RTTI);
  WiringList<SwitchMultiState, MultiStateList, ISwitchableMultiState>(
      fields, &SwitchMultiState::m_ControlledObjects, ISwitchableMultiState::s_RTTI, "m_ControlledObjects",
      "f:EDIT;e:EXPANDABLE;c:SWITCHMULTISTATE;");
}

SwitchMultiState::SwitchMultiState() { eIconUse = EIconUse::GET; }

void SwitchMultiState::OnCreate() {
  TriggerObject::OnCreate();
  RegisterKeyRequest(0);
}

int SwitchMultiState::StateOfKey(int key) {
  // The digit row starts with 1 at code 2, so code 5 gives state 4, and 0 comes after 9 and needs
  // its own case. State 0 is valid, which is why callers have to test for a negative result.
  if (key >= 2 && key <= 10) return key - 1;
  return key == 11 ? 0 : -1;
}

bool SwitchMultiState::PlayerWithinReach() const {
  // Only the single-player module has a player; elsewhere the keypad is dumb.
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* player = module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
  if (!player) return false;
  const vec3 d = player->GetWorldPosition() - GetWorldPosition();
  // Height counts as much as the ground distance, and the limit itself is within reach: an offset
  // of (240, 0, 320) is exactly 400 and passes.
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= kReach;
}

bool SwitchMultiState::OnInputKey(int key, bool pressed) {
  if (!pressed) return false;
  const int state = StateOfKey(key);
  if (state < 0 || !PlayerWithinReach()) return false;
  // Noted before the devices are asked, so the dump shows the last digit pressed within reach even
  // if no device had power to take it.
  lastRequested = state;
  for (ISwitchableMultiState* object : m_ControlledObjects) {
    if (object && object->IsPowered()) object->RequestState(state);
  }
  // The keys still reach the rest of the game: the keypad only listens.
  return false;
}

void SwitchMultiState::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "last_key_state=%d", lastRequested);
  out += text;
}
