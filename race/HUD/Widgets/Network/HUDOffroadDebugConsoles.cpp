/*
 * Fills three developer consoles with narrow strings that WriteNarrow widens. The AI and network
 * consoles take their lines from callers, while the car console reads the viewed vehicle itself in
 * UpdateCarDebug and gets its progress texts through setters. OnInit has to run first, as it
 * collects the texts; one the layout lacks stays null or is left out of the list, and writes to it
 * are skipped.
 */
#include "race/HUD/Widgets/Network/HUDOffroadDebugConsoles.h"

#include "foundation/TextUtils.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/Engine.h"

CRTTIGameScript<HUDOffroadAIDebugConsole> HUDOffroadAIDebugConsole::s_RTTI(
    "HUDOffroadAIDebugConsole", HUDOffroadAIDebugConsole::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDOffroadCarDebugConsole> HUDOffroadCarDebugConsole::s_RTTI(
    "HUDOffroadCarDebugConsole", HUDOffroadCarDebugConsole::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDOffroadMPLDebugConsole> HUDOffroadMPLDebugConsole::s_RTTI(
    "HUDOffroadMPLDebugConsole", HUDOffroadMPLDebugConsole::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {

// The consoles write narrow text as it is.
void WriteNarrow(IUIText* text, const std::string& value) {
  if (text) text->SetTextExplicit(ToWideString(value.c_str()).c_str());
}

}  // namespace

// ---- the AI console ---------------------------------------------------------------------

void HUDOffroadAIDebugConsole::OnInit() {
  // Numbers the layout lacks leave no gap: with only AI_LINE_0 and AI_LINE_2 present, index 1
  // writes to AI_LINE_2. SetAILine relies on the list holding no null.
  for (int n = 0; n < kLineCount; ++n) {
    if (auto* line = BindElement<IUIText>(("AI_LINE_" + std::to_string(n)).c_str(), false)) m_Lines.push_back(line);
  }
  m_Destination = BindElement<IUIText>("DESTINATION", false);
  HUDComponent::OnInit();
}

RaceCar* HUDOffroadAIDebugConsole::GetDebugVehicle() const {
  // Each step feeds the next, and a null or an object of another class at any of them makes the
  // result null, so callers must check it.
  const auto* module = dynamic_cast<const BrimelModule*>(GetContextLevel());
  const auto* cameras = module ? dynamic_cast<const CamerasManager*>(module->GetCamerasManager()) : nullptr;
  const auto* camera = cameras ? dynamic_cast<const CarCameraOffRoad*>(cameras->GetCamera(kDebugCameraNumber)) : nullptr;
  return camera ? dynamic_cast<RaceCar*>(camera->GetTarget()) : nullptr;
}

void HUDOffroadAIDebugConsole::SetAILine(int index, std::string text) {
  if (index < 0 || index >= static_cast<int>(m_Lines.size())) return;
  IUIText* line = m_Lines[static_cast<size_t>(index)];
  line->ClearText();
  WriteNarrow(line, text);
}

// ---- the car console --------------------------------------------------------------------

void HUDOffroadCarDebugConsole::OnInit() {
  m_Velocity = BindElement<IUIText>("VELOCITY_TXT", false);
  m_Engine = BindElement<IUIText>("ENGINE_TXT", false);
  m_Gearbox = BindElement<IUIText>("GEARBOX_TXT", false);
  m_Advance = BindElement<IUIText>("ADVANCE_TXT", false);
  m_AdvanceKm = BindElement<IUIText>("ADVANCE_KM_TXT", false);
  m_Position = BindElement<IUIText>("POSITION_TXT", false);
  HUDComponent::OnInit();
}

void HUDOffroadCarDebugConsole::UpdateCarDebug() {
  const auto* manager = dynamic_cast<const HUDManagerKelvo*>(GetHUDManager());
  RaceCar* vehicle = manager ? manager->GetViewedVehicle() : nullptr;
  // With no vehicle in view the texts keep what they last showed.
  if (!vehicle) return;
  if (m_Engine) {
    const Engine* engine = vehicle->GetEngine();
    // A vehicle without an engine reads as zero torque; the engine speed is asked of the vehicle,
    // not of the engine.
    const float torque = engine ? engine->GetTorque() : 0.0f;
    WriteNarrow(m_Engine, std::string("EngineRPM: ") + FloatToString(vehicle->GetEngineSpeed()).c_str() +
                              " [RPM]  Torque: " + FloatToString(torque).c_str());
  }
  // The gearbox text is blanked on each update that finds a vehicle.
  WriteNarrow(m_Gearbox, std::string());
}

void HUDOffroadCarDebugConsole::SetAdvanceText(const std::string& text) { WriteNarrow(m_Advance, text); }
void HUDOffroadCarDebugConsole::SetAdvanceKmText(const std::string& text) { WriteNarrow(m_AdvanceKm, text); }
void HUDOffroadCarDebugConsole::SetPositionText(const std::string& text) { WriteNarrow(m_Position, text); }

// ---- the network console ----------------------------------------------------------------

void HUDOffroadMPLDebugConsole::OnInit() {
  const char* const names[kLineCount] = {"LINE1_TXT", "LINE2_TXT", "LINE3_TXT"};
  for (int n = 0; n < kLineCount; ++n) {
    m_Lines[n] = BindElement<IUIText>(names[n], false);
    // Forgets what was written before, so freshly bound texts get their first non-empty line even
    // if it repeats an old one.
    m_Written[n].clear();
  }
  HUDComponent::OnInit();
}

void HUDOffroadMPLDebugConsole::ShowDebugLines(std::string line1, std::string line2, std::string line3) {
  // Pointers to the by-value parameters, good until the method returns.
  const std::string* lines[kLineCount] = {&line1, &line2, &line3};
  for (int n = 0; n < kLineCount; ++n) {
    // An unchanged line costs only a comparison. The copy is stored together with the write, so
    // the two stay in step.
    if (!m_Lines[n] || *lines[n] == m_Written[n]) continue;
    m_Written[n] = *lines[n];
    WriteNarrow(m_Lines[n], m_Written[n]);
  }
}
