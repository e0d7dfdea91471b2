#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"
#include "scripting/LevelScript/Dialogs/Dialog.h"

namespace {
// The row of the subtitle lines that dialog speakers share.
constexpr int kDialogSpeakerRow = 0;
}  // namespace

void BrimelModuleSingle::ShowSubtitle(const char* text, bool centred) {
  m_SubtitlesCentred = centred;
  OnShowSubtitle(text, kDialogSpeakerRow, nullptr);
}

void BrimelModuleSingle::HideSubtitle() { OnHideSubtitle(kDialogSpeakerRow); }

ISpeechDialog* BrimelModuleSingle::GetCurrentDialog() { return Dialog::s_PlayingDialog; }

void BrimelModuleSingle::PrepareDialogs() {
  for (IGSObject* object : GetObjects()) {
    if (auto* dialog = dynamic_cast<Dialog*>(object)) dialog->PrepareSpeech();
  }
}

bool BrimelModuleSingle::IsMissionOver() const {
  if (m_ScriptedMissionOver) return true;
  auto* mode = dynamic_cast<GameModeSingle*>(GetCurrentGameMode());
  return mode && mode->IsLevelOver();
}

const CRTTIVoidMethod g_BrimelModuleSingleShowScriptedMissionEndMethod(
    &BrimelModuleSingle::s_RTTI, "ShowScriptedMissionEnd",
    &ScriptMethod<BrimelModuleSingle, &BrimelModuleSingle::ShowScriptedMissionEnd>);

namespace {
void EndScriptedMission(BrimelModuleSingle& module, bool& over, bool& success, std::string& text, bool succeeded,
                        const std::string& comment, float fadeTime) {
  if (module.IsMissionOver()) return;
  over = true;
  success = succeeded;
  text = comment;
  if (Dialog* playing = Dialog::s_PlayingDialog) playing->Stop();
  module.CallMethodIn(&g_BrimelModuleSingleShowScriptedMissionEndMethod, fadeTime);
}
}  // namespace

void BrimelModuleSingle::MissionSucceeded(const std::string& comment, float fadeTime) {
  EndScriptedMission(*this, m_ScriptedMissionOver, m_ScriptedMissionSuccess, m_MissionEndText, true, comment,
                     fadeTime);
}

void BrimelModuleSingle::MissionFailed(const std::string& comment, float fadeTime) {
  EndScriptedMission(*this, m_ScriptedMissionOver, m_ScriptedMissionSuccess, m_MissionEndText, false, comment,
                     fadeTime);
}

void BrimelModuleSingle::ShowScriptedMissionEnd() {
  ShowMissionEnd(m_ScriptedMissionSuccess ? "&MissionEnd_SuccessTitle&" : "&MissionEnd_FailureTitle&",
                 m_MissionEndText);
}

void BrimelModuleSingle::SetMissionEndCameraTarget(IGSObject* target, const std::string& element) {
  m_MissionEndCameraTarget.Set(target);
  m_MissionEndCameraElement = element;
}

bool BrimelModuleSingle::IsOverlayScreenVisible() const {
  auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
  return menu && menu->IsInOverlayState();
}
