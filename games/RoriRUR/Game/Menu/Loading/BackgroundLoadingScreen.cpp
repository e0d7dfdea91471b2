#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"

#include <algorithm>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<BackgroundLoadingScreen> BackgroundLoadingScreen::s_RTTI("BackgroundLoadingScreen",
                                                                         BackgroundLoadingScreen::kClassId,
                                                                         &NoRTTIFields, &UIScreen::s_RTTI);

namespace {

constexpr int kReasonCount = 14;

struct SReasonRow {
  const char* name;
  bool showsText;
};

// By reason: the debug line's name and whether "T_Loading" shows.
constexpr SReasonRow kReasons[kReasonCount] = {
    {"_PAUSE_LOADING_LEVEL", true},
    {"_PAUSE_LOADING", false},
    {"_PAUSE_WAIT", true},
    {"_PAUSE_SAVEGAME", false},
    {"_PAUSE_SAVEGAME_SIMPLE", false},
    {"_PAUSE_MENU", false},
    {"_PAUSE_BLACK", false},
    {"_PAUSE_LOADING_LEVEL_CONTINUATION", true},
    {"_PAUSE_LOADING_FINISHED", false},
    {"_PAUSE_LOADING_CUTSCENE_FINISHED", false},
    {"_PREPARE_LOADING_CUTSCENE", true},
    {"_PAUSE_MENU_INGAME", false},
    {"_PAUSE_LOADING_MENU", true},
    {"_PAUSE_PLEASE_WAIT", false},
};

// The loading text's colour, 219 203 169 out of 255.
const vec4 kLoadingTextColour{0.8588235f, 0.7960784f, 0.6627451f, 1.0f};

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

const char* BackgroundLoadingScreen::GetReasonName(int reason) {
  return reason >= 0 && reason < kReasonCount ? kReasons[reason].name : "";
}

void BackgroundLoadingScreen::OnCreate() { SetAllowScaleToSafeArea(false); }

void BackgroundLoadingScreen::OnInit() {
  IUIScreen::OnInit();
  InitScreenElements();
  LoadHintsScript();
  m_pLoadingText = dynamic_cast<IUIText*>(FindElement("T_Loading", true));
  if (m_pLoadingText) m_pLoadingText->SetTextColor(kLoadingTextColour);
}

void BackgroundLoadingScreen::Show(void* data) { UIScreen::Show(data); }

void BackgroundLoadingScreen::HideScreen(bool immediate) {
  m_bPrepared = false;
  UIScreen::HideScreen(immediate);
}

void BackgroundLoadingScreen::OnPostUpdate() {
  UpdateLoading(false);
  StepArtworks();
  UIScreen::OnPostUpdate();
}

void BackgroundLoadingScreen::SetLoadingReason(int reason) {
  m_nReason = reason;
  const bool keepsPreparation = reason == _PAUSE_LOADING_LEVEL || reason == _PAUSE_LOADING_FINISHED ||
                                reason == _PAUSE_LOADING_CUTSCENE_FINISHED;
  if (!keepsPreparation) Unprepare();
  std::wstring state;
  if (m_pModule && m_pModule->IsModuleActivated()) state = L"active ";
  if (BrimelGame::IsPauseScreenShown()) state += L" background";
  SetDebugLine("debugtext2", state);
  if (reason >= 0 && reason < kReasonCount) {
    if (reason == _PREPARE_LOADING_CUTSCENE) {
      Prepare();
    } else if (reason == _PAUSE_LOADING_LEVEL) {
      // A level reloaded while one runs keeps its picture: only a load from
      // the menu (or none) prepares the loading sequence.
      const BrimelGame::LevelLoadState& load = BrimelGame::GetLevelLoadState();
      if (!load.loadInProgress || load.loadingFromMenu) PrepareOnce();
    }
    if (m_pModule) m_pModule->SpriteClearScreen(true);
    if (m_pLoadingText) m_pLoadingText->SetVisible(kReasons[reason].showsText);
  }
  SetDebugLine("debugtext", Widen(GetReasonName(reason)));
}

void BackgroundLoadingScreen::SetArtworks(const LevelContent* description) {
  m_ArtworkFiles.clear();
  m_nArtworkIndex = -1;
  m_ArtworksStart = -1.0;
  m_bArtworkSpeechAsked = false;
  if (description) {
    for (const LevelArtworkImage& image : description->m_ArtworkImages) m_ArtworkFiles.push_back(image.file);
    m_fArtworkSpeechDelay = static_cast<float>(description->m_SpeechDelay) / 1000.0f;
  }
  auto* element = dynamic_cast<IUIImage*>(FindElement("I_ARTWORK", true));
  if (element && m_ArtworkFiles.empty()) element->Hide();
}

void BackgroundLoadingScreen::StepArtworks() {
  if (m_ArtworkFiles.empty() || m_nReason != _PAUSE_LOADING_FINISHED || !IsVisible()) return;
  const double now = GetTime();
  if (m_ArtworksStart < 0.0) m_ArtworksStart = now;
  const float elapsed = static_cast<float>(now - m_ArtworksStart);
  const int last = static_cast<int>(m_ArtworkFiles.size()) - 1;
  const int index = std::min(last, static_cast<int>(elapsed / kArtworkSeconds));
  if (index != m_nArtworkIndex) {
    m_nArtworkIndex = index;
    if (auto* element = dynamic_cast<IUIImage*>(FindElement("I_ARTWORK", true))) {
      element->SetTexture(m_ArtworkFiles[static_cast<size_t>(index)].c_str());
      element->Show();
    }
  }
  if (!m_bArtworkSpeechAsked && elapsed >= m_fArtworkSpeechDelay && m_pSpeechStarter) {
    m_bArtworkSpeechAsked = true;
    m_pSpeechStarter->StartSpeech();
  }
}

void BackgroundLoadingScreen::SetDebugLine(const char* name, const std::wstring& text) {
  if (auto* line = dynamic_cast<IUIText*>(FindElement(name, true))) line->SetTextExplicit(text.c_str());
}

void BackgroundLoadingScreen::SetLoadingTextHidden(bool hidden) {
  if (!m_pLoadingText) return;
  if (hidden) {
    m_pLoadingText->Hide();
  } else {
    m_pLoadingText->Show();
  }
}

std::string BackgroundLoadingScreen::PictureTextureName(size_t index) { return "Loading_" + std::to_string(index + 1); }

void BackgroundLoadingScreen::Prepare() {
  if (ILevel* level = GetLevel()) {
    for (size_t i = 0; i < m_LoadingPictures.size(); ++i) {
      level->LoadUITexture(PictureTextureName(i).c_str(), m_LoadingPictures[i].file.c_str(), 1024, 512, 0, 0, 1024,
                           512, 0, 0, false);
    }
  }
  m_bPrepared = true;
  UpdateLoading(true);
}

void BackgroundLoadingScreen::PrepareOnce() {
  if (!m_bPrepared) Prepare();
}

void BackgroundLoadingScreen::Unprepare() {
  if (ILevel* level = GetLevel()) {
    for (size_t i = 0; i < m_LoadingPictures.size(); ++i) level->UnloadUITexture(PictureTextureName(i).c_str());
  }
  m_bPrepared = false;
}

void BackgroundLoadingScreen::LoadHintsScript() {
  ScriptRef script = LoadScript(kHintsFile);
  if (!script) {
    CrashLog("[%s] No file %s !\n", "BackgroundLoadingScreen::LoadHintsScript", kHintsFile);
    return;
  }
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Hint")) continue;
    const CWVPARSE_PARAM* first = keyword.Get()->Param(0);
    const int key = first && first->kind == CWVPARSE_KIND_INT ? keyword.GetInt(0) : 0;
    m_Hints[key] = keyword.GetString(1).c_str();
  }
  script.Release();
}
