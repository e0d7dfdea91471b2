/*
 * Moves a flag between its home place, its carriers and back. AttachTo hangs the flag and an
 * optional ribbon on a carrier, and Detach frees both and can send them home. m_Carrier decides
 * who hears the sounds and sees the notice, so it is set before the capture sound and cleared only
 * after the loss has been told.
 */
#include "race/GameModes/Multiplayer/TarskFlag.h"

#include "platform/engine/level/control_object.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFlagRace.h"

CRTTIGameScript<TarskFlag> TarskFlag::s_RTTI("TarskFlag", TarskFlag::kClassId, &TarskFlag::RegisterFields,
                                             &ModelObject::s_RTTI);

// The class record carries the placed-object bit the editor lists it by.
void TarskFlag::RegisterFields() { s_RTTI.SetFlags(0x10); }

namespace {
constexpr int kFlagSoundGroup = 6;
constexpr float kFlagSoundVolume = 2.0f;
constexpr float kRibbonHeight = 250.0f;
}  // namespace

void TarskFlag::OnCreate() {
  ModelObject::OnCreate();
  m_RootElementId = GetElementID("root_dummy");
  // Taken once at creation, so this is the spot where the flag was placed.
  m_HomeTransform = GetWorldMatrix();
  SetPhysicsType(0, nullptr, true);
  SetFlag(ModelObject::kModelControlFlag);
  ClearFlag(kControlFlagCollision);
  // The ribbon is what players see; the flag only keeps the place.
  EnableRendering(false);
}

void TarskFlag::PlayCarrierSound(const char* name) {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* viewed = mode ? mode->GetViewedRacer() : nullptr;
  // Heard only while the viewed racer is the carrier.
  if (!viewed || viewed->GetRacerBody() != m_Carrier) return;
  if (IGSObject* carrier = viewed->GetRacerObject()) {
    carrier->PlaySound2D(name, false, kFlagSoundVolume, 0.0f, 0.0f, kFlagSoundGroup);
  }
}

void TarskFlag::AttachTo(IControlObject* carrier, IControlObject* ribbon) {
  if (!carrier) return;
  // Taking the flag from another carrier first runs the full loss for them, without a trip home.
  if (m_Carrier) Detach(false);
  m_Carrier = carrier;
  carrier->AttachChildAt(this, "Dbomb", true);
  if (ribbon) {
    // Setting the world matrix can change the ribbon's local scale, so it is saved and put back
    // after attaching.
    const vec3 scale = ribbon->GetLocalScale();
    ribbon->SetWorldMatrix(carrier->GetWorldMatrix());
    ribbon->SetWorldPosition(carrier->GetWorldPosition() + carrier->GetUpVector() * kRibbonHeight);
    carrier->AttachChild(ribbon);
    ribbon->SetLocalScale(scale);
    m_Ribbon = ribbon;
  }
  PlayCarrierSound("flag_captured.wav");
}

void TarskFlag::TellLocalCarrier() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || !m_Carrier || mode->GetPlayerVehicle() != m_Carrier) return;
  const HUDManagerKelvo* hud = mode->GetHUDManager();
  if (HUDKelvoFlagCountdown* notice = hud ? hud->GetFlagCountdown() : nullptr) notice->ShowFlagLost();
}

void TarskFlag::Detach(bool returnHome) {
  if (!m_Carrier) return;
  DetachFromParent();
  if (m_Ribbon) m_Ribbon->DetachFromParent();
  // Both calls compare against m_Carrier and would do nothing once it is null.
  PlayCarrierSound("flag_lost.wav");
  TellLocalCarrier();
  m_Carrier = nullptr;
  if (!returnHome) return;
  SetWorldMatrix(m_HomeTransform);
  if (m_Ribbon) {
    const vec3 scale = m_Ribbon->GetLocalScale();
    m_Ribbon->SetWorldMatrix(m_HomeTransform);
    m_Ribbon->SetLocalScale(scale);
  }
}
