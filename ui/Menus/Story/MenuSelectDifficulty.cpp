/*
 * Asks for a difficulty and then starts what the caller passed in. Show sorts the data into a
 * level, a prepared game or nothing, and derives from it the kind of level and the title.
 * Accepting runs StartFade, and LoadLevelAfterFade then either reuses the prepared game or builds
 * a new start description. When no description can be built, GiveUp brings the picture back and
 * leaves the screen.
 */
#include "ui/Menus/Story/MenuSelectDifficulty.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

CRTTIGameScript<MenuSelectDifficulty> MenuSelectDifficulty::s_RTTI("MenuSelectDifficulty", MenuSelectDifficulty::kClassId,
                                                                   &NoRTTIFields, &MenuSelectDiffLevel::s_RTTI);
const CRTTIVoidMethod g_MenuSelectDifficultyLoadLevelAfterFadeMethod(
    &MenuSelectDifficulty::s_RTTI, "LoadLevelAfterFade",
    &ScriptMethod<MenuSelectDifficulty, &MenuSelectDifficulty::LoadLevelAfterFade>);

MenuSelectDifficulty::MenuSelectDifficulty() { m_BackgroundFill = 1; }

void MenuSelectDifficulty::Show(void* data) {
  MenuQuickLoadShortcut::Show(data);
  SetMenuMainMode();
  m_VeryHardSelected = false;
  // The seen flag is kept in the settings, so the highlight appears on one show after the story is
  // completed and not on later ones.
  if (g_pSettings && IsStoryCompleted() && !g_pSettings->m_StoryCompletedSeen) {
    g_pSettings->m_StoryCompletedSeen = 1;
    // Outside a level the game saves the marked profile at its next chance.
    g_pSettings->MarkDirty();
    m_VeryHardSelected = true;
  }
  // The cast from void pointer is unchecked: a caller must pass an IUIData pointer or null. Null
  // leaves both members below null and gives the story kind.
  auto* holder = static_cast<IUIData*>(data);
  m_pLevelData = dynamic_cast<LevelContent*>(holder);
  m_pGameData = dynamic_cast<GameInitInfo*>(holder);
  if (m_pLevelData) {
    m_LevelKind = GetSaveGameKind(m_pLevelData->m_MapPath.c_str());
  } else if (m_pGameData) {
    const LevelsManager* levels = m_pGameData->GetLevelsManager();
    const LevelContent* current = levels ? levels->GetCurrent() : nullptr;
    // A prepared game with no current level keeps the prepared-game kind, which shares the general
    // title with other levels.
    m_LevelKind = current ? GetSaveGameKind(current->m_MapPath.c_str()) : kKindPreparedGame;
  } else {
    m_LevelKind = kKindStory;
  }
  SetDifficultyTitles(m_LevelKind == kKindStory   ? "&MenuStoryMode_Name&"
                      : m_LevelKind == kKindExtra ? "&MenuStartExtraMission_Title&"
                                                  : "&MenuStartLevel_Name&");
  SetPageMode(kPageDifficulty);
  ShowMainPage(false);
  // Once the story is completed, the extra difficulty page takes the place of the normal one.
  const bool extra = IsStoryCompleted();
  ShowDifficultyPage(!extra);
  ShowExtraDifficultyPage(extra);
}

std::string MenuSelectDifficulty::GetDebugStateText() const {
  return MenuSelectDiffLevel::GetDebugStateText() + " level kind " + std::to_string(m_LevelKind);
}

void MenuSelectDifficulty::StartFade() { FadeOutThen(g_MenuSelectDifficultyLoadLevelAfterFadeMethod, kFadeSeconds); }

void MenuSelectDifficulty::GiveUp() {
  // The fade to black has already finished when this runs, so the picture must be faded in again
  // or the previous screen would open in the dark.
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kFadeSeconds, true);
  OnBack();
}

void MenuSelectDifficulty::LoadLevelAfterFade() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  IGSObject* start = m_pGameData;
  // The prepared game is the start description the choice was made for.
  if (m_pGameData) m_pGameData->SetDifficulty(GetCurrentDifficulty());
  if (!start) {
    std::string levelsFile;
    std::string mapName;
    // A level of the campaign's own list has no start description of its
    // own: whatever its kind, the campaign starts at it.
    const bool campaignLevel = m_pLevelData && m_pLevelData->m_DescriptionScriptPath.empty();
    // A campaign level with map path "a" and no description script gives the campaign's level file
    // plus the name "a". A level with its own script gives that script and no name. No level at
    // all starts the campaign at its default.
    if (m_LevelKind == kKindStory || campaignLevel) {
      if (m_pLevelData) {
        mapName = m_pLevelData->m_MapPath;
        if (mapName.empty()) return GiveUp();
      }
      levelsFile = kLevelsFile;
    } else {
      if (!m_pLevelData) return GiveUp();
      levelsFile = m_pLevelData->m_DescriptionScriptPath;
    }
    if (!game || !record) return GiveUp();
    game->ShowPauseScreenOnAnyThread(kPauseWait);
    auto* info = dynamic_cast<GameInitInfoSingle*>(game->CreateObject(record, false, nullptr));
    if (!info) return GiveUp();
    info->SetLevel(levelsFile.c_str(), "");
    // Selecting by name comes after SetLevel, which supplies the level list the name is looked up
    // in.
    if (!mapName.empty()) info->SelectLevelByName(mapName);
    info->SetDifficulty(GetCurrentDifficulty());
    start = info;
  }
  // The prepared-game path skips the checks above, so the game is tested once more here.
  if (!game) return;
  if (auto* module = dynamic_cast<MainMenuModule*>(GetLevel())) module->StopBackgroundMovie();
  game->StartGameWithInitInfo(start, nullptr);
}
