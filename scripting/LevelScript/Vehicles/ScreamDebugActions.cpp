/*
 * Carries out three script actions: an AI says a wave file and has its speech switched, a
 * lock-opened notice is passed on, and a debug text or expression value is shown. The scream
 * action asks the level for the speech data in OnCreate and looks for the actual file only when
 * invoked. The debug action first passes a gate made of a developer option and the game's
 * developer keys, then shows its output through BrimelModule.
 */
#include "scripting/LevelScript/Vehicles/ScreamDebugActions.h"

#include <cmath>
#include <limits>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

CRTTIGameScript<act_Scream> act_Scream::s_RTTI("act_Scream", act_Scream::kClassId, &act_Scream::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_LockOpened> act_LockOpened::s_RTTI("act_LockOpened", act_LockOpened::kClassId,
                                                       &act_LockOpened::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Debug> act_Debug::s_RTTI("act_Debug", act_Debug::kClassId, &act_Debug::RegisterFields,
                                             &Action::s_RTTI);

namespace scream_actions {

// Only text is lowered, so ending must be given in lower case. The cast to unsigned char is needed
// because tolower is undefined for negative char values other than EOF.
bool EndsWithNoCase(const std::string& text, const char* ending) {
  const std::string tail(ending);
  // Keeps the unsigned subtraction below from wrapping when text is shorter.
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
  }
  return true;
}

// Towards zero, held inside int: a cast of NaN or of a float beyond int's
// range is undefined, and a debug text must never be.
int SaturatingTruncate(float value) {
  if (std::isnan(value)) return 0;
  // As a float this constant rounds to 2147483648, the first value beyond int; the next float
  // below, 2147483520, still fits the cast.
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace scream_actions

// ---- act_Scream ----

void act_Scream::RegisterFields() {
  using A = act_Scream;
  RTTIFields<A> f(s_RTTI);
  f.Pointer<INewAI>(&A::cTarget, INewAI::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;d:AI which should 'say' given wave;")
      .Compress<int>(1, -1, 1000, 0, "int");
  script_fields::Flag(f, &A::bScreamToggle, "bScreamToggle",
                      "f:EDIT;d:When true allows to set AI scream mode by bScreamEnable;");
  script_fields::Flag(f, &A::bScreamEnable, "bScreamEnable",
                      "f:EDIT;d:Indicates enabling or disabling of screaming. Works only when bScreamToggle is set to "
                      "true;");
  f.String<qrv::string, &A::sWaveToScream>("sWaveToScream", "f:EDIT;d:Wave file with sound to scream;");
  f.Value<CRTTIFieldFloat>(&A::fScreamMin, "fScreamMin", "f:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fScreamVolume, "fScreamVolume", "f:EDIT;");
}

std::string act_Scream::FindWave() const {
  const std::string wave = sWaveToScream.c_str();
  CSoundLayer& sound = engine::Sound();
  if (sound.SoundFileExists(wave)) return wave;
  if (sound.SoundFileExists(m_SpeechFolder + wave)) return m_SpeechFolder + wave;
  // Traced for "Hey.OGG" found under neither name: base becomes "Hey", "Hey.wav" in the speech
  // folder is tried, and otherwise "Hey.ogg" there is returned without a check, so the result may
  // name no file.
  std::string base = wave;
  if (scream_actions::EndsWithNoCase(wave, ".wav") || scream_actions::EndsWithNoCase(wave, ".ogg"))
    base.resize(wave.size() - 4);
  const std::string asWave = m_SpeechFolder + base + ".wav";
  return sound.SoundFileExists(asWave) ? asWave : m_SpeechFolder + base + ".ogg";
}

void act_Scream::OnCreate() {
  if (ILevel* level = GetLevel()) level->LoadSpeechData(sWaveToScream.c_str());
  Action::OnCreate();
}

void act_Scream::InvokeAction() {
  // Null comes back both for no target and for an AI that has no IAISpeaker.
  auto* speaker = dynamic_cast<IAISpeaker*>(cTarget);
  if (!speaker) return;
  if (!sWaveToScream.empty()) speaker->Say(FindWave().c_str(), fScreamMin, fScreamVolume, 0.5f);
  // Runs after Say, so with both set the line is requested before speech is switched.
  if (bScreamToggle) speaker->SetSpeechEnabled(bScreamEnable);
}

// ---- act_LockOpened ----

void act_LockOpened::RegisterFields() {
  RTTIFields<act_LockOpened> f(s_RTTI);
  f.Pointer<iact_LockOpened>(&act_LockOpened::cTarget, iact_LockOpened::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

void act_LockOpened::InvokeAction() {
  if (cTarget) cTarget->LockOpened();
}

// ---- act_Debug ----

std::string DebugExpressionText(const std::string& expression, float value) {
  // For "hp/2" and 7.9 this gives "hp/2=7"; for -7.9 it gives "hp/2=-7".
  return expression + "=" + std::to_string(scream_actions::SaturatingTruncate(value));
}

bool DebugActionsRun(int configured, bool developer) {
  if (configured == 1) return true;
  if (configured == 0) return false;
  return developer;
}

void act_Debug::RegisterFields() {
  RTTIFields<act_Debug> f(s_RTTI);
  f.String<qrv::string, &act_Debug::sText>("sText", "f:EDIT;");
  f.String<qrv::string, &act_Debug::cExpr>("cExpr", "f:EDIT;");
}

void act_Debug::InvokeAction() {
  // Without a current game, nobody counts as a developer.
  const bool developer = g_pCurrentGame && g_pCurrentGame->AreDeveloperKeysActive();
  if (!DebugActionsRun(g_DeveloperOptions.DebugActionEnabled, developer)) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return;
  if (!sText.empty()) module->ShowDebugText(sText);
  if (cExpr.empty()) return;
  // Reached only past the gate, so the expression is not evaluated while debug actions are off. A
  // text, when set, is shown before it.
  const float value = EvaluateExpressionFloat(cExpr.c_str());
  module->ShowDebugText(DebugExpressionText(cExpr.c_str(), value).c_str());
}
