// The vehicle test level: one vehicle of every car of the current race
// logic stands in a row beside the track, and a pad button switches the
// player between them.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "platform/engine/level/control_object.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Modules/KelvoModuleSingle.h"

// Fills a level with one vehicle per car and lets a pad button hand the player from one to the
// next. OnCreate collects the vehicles, starting with the player's own, and parks the others in a
// row. A button press reaches SwitchVehicle, which advances m_ActiveVehicle, passes on the respawn
// state and parks the row again. The list holds plain pointers, and its index decides both who is
// driven and where a vehicle stands.
CRTTIGameScript<KelvoModuleSandbox> KelvoModuleSandbox::s_RTTI("KelvoModuleSandbox", KelvoModuleSandbox::kClassId,
                                                               &NoRTTIFields, &KelvoModuleSingle::s_RTTI);

namespace {

constexpr float kSandboxRowStart = 1000.0f;
constexpr float kSandboxRowStep = 800.0f;
constexpr float kSandboxRowZ = 1000.0f;
constexpr float kSandboxDropHeight = 600.0f;
constexpr int kSandboxSwitchState = 19;

IKelvoLogicRecord* SandboxLogic() {
  const int index = g_KelvoLogic.currentLogicIndex;
  if (index < 0 || index >= static_cast<int>(g_KelvoLogic.logic.size())) return nullptr;
  return g_KelvoLogic.logic[index];
}

}  // namespace

void KelvoModuleSandbox::OnCreate() {
  KelvoModuleSingle::OnCreate();
  m_SandboxVehicles.clear();
  IModuleRaceGameMode* mode = RaceGameMode();
  if (mode) m_SandboxVehicles.push_back(dynamic_cast<IGSObject*>(mode->GetPlayerVehicle()));
  m_ActiveVehicle = 0;
  if (IKelvoLogicRecord* logic = mode ? SandboxLogic() : nullptr) {
    // Starts at 1 because the player's vehicle already fills slot 0. Cars without info or vehicle
    // are skipped, so a slot number can differ from the car number.
    for (int car = 1; car < logic->GetCarCount(); ++car) {
      CarInfo* info = logic->GetCar(car);
      if (!info) continue;
      if (IGSObject* vehicle = mode->CreateRacerVehicle(info)) m_SandboxVehicles.push_back(vehicle);
    }
  }
  LayOutVehicles();
}

void KelvoModuleSandbox::OnPostCreate() {
  KelvoModuleSingle::OnPostCreate();
  RegisterJoyButtonRequest(0);
}

void KelvoModuleSandbox::OnDestroy() {
  UnregisterJoyButtonRequest();
  m_SandboxVehicles.clear();
  KelvoModuleSingle::OnDestroy();
}

bool KelvoModuleSandbox::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // Reacts to the press only; the release and other buttons are reported as not handled.
  if (code != kSwitchButton || !pressed) return false;
  SwitchVehicle();
  return true;
}

void KelvoModuleSandbox::LayOutVehicles() {
  for (int i = 0; i < static_cast<int>(m_SandboxVehicles.size()); ++i) {
    if (i == m_ActiveVehicle) continue;
    auto* vehicle = dynamic_cast<IModuleSandboxVehicle*>(m_SandboxVehicles[i]);
    if (!vehicle) continue;
    // The slot sets the place: slot 1 stands at x = 1800, slot 2 at 2600. Height is the terrain
    // there plus 600.
    const float x = kSandboxRowStart + kSandboxRowStep * static_cast<float>(i);
    const float height = TerrainHeight(x, kSandboxRowZ);
    vehicle->PlaceVehicle(vec3(x, height + kSandboxDropHeight, kSandboxRowZ));
  }
}

void KelvoModuleSandbox::SwitchVehicle() {
  IModuleRaceGameMode* mode = RaceGameMode();
  if (!mode || m_SandboxVehicles.empty()) return;
  // Wraps round: with three vehicles, slot 2 is followed by 0. This must precede LayOutVehicles,
  // which leaves the active slot alone and so parks the vehicle just left.
  m_ActiveVehicle = (m_ActiveVehicle + 1) % static_cast<int>(m_SandboxVehicles.size());
  // Fetched before the mode's player vehicle is set to null, or its respawn state could no longer
  // be reached.
  auto* previous = dynamic_cast<IModuleSandboxVehicle*>(mode->GetPlayerVehicle());
  mode->SetPlayerVehicle(nullptr);
  IGSObject* next = m_SandboxVehicles[m_ActiveVehicle];
  auto* nextVehicle = dynamic_cast<IModuleSandboxVehicle*>(next);
  if (previous && nextVehicle) {
    float respawn[6] = {};
    previous->GetRespawnState(respawn);
    nextVehicle->SetRespawnState(respawn);
  }
  if (nextVehicle) nextVehicle->SetVehicleState(kSandboxSwitchState, 0, 0);
  LayOutVehicles();
  mode->SetPlayerVehicle(next);
}
