/*
 * Picks the loading hints that match one topic and shows them one at a time, with picture, texts
 * and lock marks. Show builds m_Pages, a list of indexes into LoadingHints(), and opens the first
 * page; ShowPage then swaps the picture, and ShowPageTexts and ShowPageLockState fill the group
 * that suits the hint. Arrow presses call ShowPage again, while OnPostUpdate keeps the arrows in
 * step with m_nCurrentPage. One picture is held at a time, and its file handle stays open until
 * the next page or the end of the out transition releases it.
 */
#include "race/Menus/Options/KelvoHowToPlayPagesMenu.h"

#include <strings.h>

#include <utility>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Loading/KelvoBackgroundLoadingScreen.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoHowToPlayPagesMenu> KelvoHowToPlayPagesMenu::s_RTTI(
    "KelvoHowToPlayPagesMenu", KelvoHowToPlayPagesMenu::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {

constexpr int kPagesPictureFileMode = 4;
constexpr int kPagesMenuModeFrontEnd = 2, kPagesMenuModeNetInGame = 4;
constexpr int kPagesKindGameMode = 0, kPagesKindBoostFeat = 1, kPagesKindGameplay2 = 2, kPagesKindGameplay3 = 3;
constexpr int kPagesKindBuggy = 4, kPagesKindGameplay5 = 5, kPagesKindKinect = 6;
constexpr int kPagesModeStuntChallenge = 2, kPagesModeTimeChallenge = 3, kPagesModeFreeRace = 4;
constexpr int kPagesModeGhostChallenge = 12;
constexpr const char* kPagesGroupNames[] = {"loading_air_control", "loading_kinect", "loading_stunt_race"};
constexpr float kPagesArrowOpacityHovered = 1.0f, kPagesArrowOpacity = 0.8f;

// (boost feat, experience) in file order.
std::vector<std::pair<int, int>>& PagesFeatExperience() {
  static std::vector<std::pair<int, int>> table;
  return table;
}

void ReadPagesFeatExperience() {
  std::vector<std::pair<int, int>>& table = PagesFeatExperience();
  // Show reads the file anew each time; without clearing, every visit would append the same
  // entries again.
  table.clear();
  ScriptRef script = LoadScript(KelvoHowToPlayPagesMenu::kBoostFeatsFile);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    const CWVPARSE_PARAM* name = keyword.Get()->Param(0);
    if (!name || name->kind != CWVPARSE_KIND_STRING) continue;
    const int feat = GetBoostFeatByName(keyword.GetString(0).c_str());
    // Names that resolve to no feat, or to the unknown-feat hint, get no entry, and a lookup for
    // them gives 0.
    if (feat < 0 || feat == kUnknownBoostFeatHint) continue;
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
      if (!child.IsKeyword("Experience")) continue;
      const CWVPARSE_PARAM* points = child.Get()->Param(0);
      // Only the first Experience child counts, hence the break below. If its first parameter is
      // missing or not an integer, the feat is entered with 0 points.
      table.emplace_back(feat, points && points->kind == CWVPARSE_KIND_INT ? child.GetInt(0) : 0);
      break;
    }
  }
  script.Release();
}

MainMenuModule* PagesMenuModule() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

int PagesMenuMode() {
  MainMenuModule* module = PagesMenuModule();
  // Without a module the result is 0, which equals neither of the two menu modes this screen tests
  // for.
  return module ? module->GetMenuState() : 0;
}

// The hints live in the race loading screen's list: without that screen
// the topic has no pages.
bool PagesHintsAvailable() {
  auto* module = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  return module && dynamic_cast<KelvoBackgroundLoadingScreen*>(module->GetLoadingScreen());
}

KelvoLogic* PagesLogic() {
  // A negative index means no logic is current, so callers must expect null.
  if (g_KelvoLogic.currentLogicIndex < 0) return nullptr;
  return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
}

// One available buggy is enough; a missing garage counts as having none.
bool PagesBuggyAvailable() {
  const GarageDataManager* garage = GetGarageDataManager();
  if (!garage) return false;
  for (const VehicleSetup& setup : garage->m_Vehicles) {
    if (setup.IsBuggy() && setup.IsAvailable()) return true;
  }
  return false;
}

template <typename T>
T* PagesFind(IUIElement* in, const char* name) {
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}

void PagesJumpTo(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

}  // namespace

KelvoHowToPlayPagesMenu::~KelvoHowToPlayPagesMenu() = default;

// Topic 2 takes the whole range of kinds 2 to 5, so buggy hints (4) fall under it. Kind 6 belongs
// to no topic, and topic 3 has no kinds, which leaves its page list empty.
bool KelvoHowToPlayPagesMenu::IsTopicKind(int topic, int kind) {
  switch (topic) {
    case 0: return kind == kPagesKindBoostFeat;
    case 1: return kind == kPagesKindGameMode;
    case 2: return kind >= kPagesKindGameplay2 && kind <= kPagesKindGameplay5;
    default: return false;
  }
}

int KelvoHowToPlayPagesMenu::GetBoostFeatExperience(int feat) {
  // Reads the file on demand when no screen has filled the table yet. If a feat is listed twice,
  // the earlier entry wins.
  if (PagesFeatExperience().empty()) ReadPagesFeatExperience();
  for (const auto& [index, points] : PagesFeatExperience()) {
    if (index == feat) return points;
  }
  return 0;
}

void KelvoHowToPlayPagesMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pPageNumber = dynamic_cast<IUIText*>(FindElement("T_PageNbr", true));
  if (IUIElement* arrows = FindElement("ID_ARROWS", true)) {
    m_pLeftGroup = PagesFind<IUIGroup>(arrows, "ID_LEFT_GROUP");
    // Each arrow button is sought inside its own group, so a missing group leaves its button null
    // as well, and UpdatePageArrows then skips that side.
    m_pPrevPage = PagesFind<UIButton>(m_pLeftGroup, "ID_PREV_PAGE");
    m_pRightGroup = PagesFind<IUIGroup>(arrows, "ID_RIGHT_GROUP");
    m_pNextPage = PagesFind<UIButton>(m_pRightGroup, "ID_NEXT_PAGE");
  }
  m_pPicture = dynamic_cast<IUIImage*>(FindElement("I_BACKGROUND", true));
  m_pBack = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
}

void KelvoHowToPlayPagesMenu::Show(void* data) {
  m_bInGame = KelvoOptionsHubBase::IsInGameMenuMode();
  if (m_bInGame) KelvoOptionsHubBase::BlockForceFeedback();
  ReadPagesFeatExperience();
  UIMainMenuScreen::Show(data);
  // A void pointer carries no type, so callers must pass an IUIData pointer or null. Anything
  // other than a UIDataInt keeps the topic of the previous visit.
  if (auto* topic = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data))) m_nTopic = topic->m_Value;
  m_Pages.clear();
  if (PagesHintsAvailable()) {
    const std::vector<LoadingHint>& hints = LoadingHints();
    for (size_t i = 0; i < hints.size(); ++i) {
      // With hints of kinds 0, 1, 1, 2 and topic 0, m_Pages becomes {1, 2}: positions in the hint
      // list, not copies of the hints.
      if (IsTopicKind(m_nTopic, hints[i].kind)) m_Pages.push_back(static_cast<int>(i));
    }
  }
  ShowPage(0);
  // ShowPage leaves m_nCurrentPage alone when it returns early, as with an empty list, so the page
  // of an earlier visit is reset here.
  m_nCurrentPage = 0;
  m_bArrowsStale = true;
  UpdatePageArrows();
}

// The index counts within m_Pages. A bad index, a stale hint index or a hint without a name
// returns before anything changes, so the page on screen stays as it is.
void KelvoHowToPlayPagesMenu::ShowPage(int index) {
  const std::vector<LoadingHint>& hints = LoadingHints();
  if (index < 0 || index >= static_cast<int>(m_Pages.size())) return;
  const int hintIndex = m_Pages[static_cast<size_t>(index)];
  if (hintIndex < 0 || hintIndex >= static_cast<int>(hints.size())) return;
  const LoadingHint& hint = hints[static_cast<size_t>(hintIndex)];
  if (hint.name.empty()) return;
  // The third of five pages (index 2) reads as the translated label, a line break and "3/5".
  if (m_pPageNumber && g_pTools) {
    const std::wstring number = std::wstring(g_pTools->TranslateText("&MenuHowToPlay_Page&").c_str()) + L"\n" +
                                std::to_wstring(index + 1) + L"/" + std::to_wstring(m_Pages.size());
    m_pPageNumber->SetTextExplicit(number.c_str());
  }
  // Must be set before ShowPageTexts, because ShowPageLockState finds its hint through
  // m_nCurrentPage and not through a parameter.
  m_nCurrentPage = index;
  // The members can remember just one picture, so the old one has to go before the new one is
  // recorded below.
  ReleasePagePicture();
  const std::string file = hint.picture + ".dds";
  const int handle = g_pTools ? g_pTools->OpenFile(file.c_str(), kPagesPictureFileMode) : 0;
  // The texture is named after the page's position: index 2 gives "htp_2".
  const std::string texture = kPageTexturePrefix + std::to_string(index);
  MainMenuModule* module = PagesMenuModule();
  if (!module || !m_pPicture) {
    // Nothing would show it: give the file back at once.
    if (handle && g_pTools) g_pTools->ReleaseFile(handle);
    return;
  }
  ShowPageTexts(index);
  // A handle of 0 means the picture could not be opened. The texts are already up by now, so such
  // a page shows them without a picture.
  if (!handle) return;
  module->LoadUITexture(texture.c_str(), file.c_str(), kPageWidth, kPageHeight, 0, 0, kPageWidth, kPageHeight, 0, 0,
                        false);
  m_pPicture->SetTexture(texture.c_str());
  m_pPicture->Show();
  // These three members are recorded together, since ReleasePagePicture frees the picture only
  // when all three are set.
  m_pShownPicture = m_pPicture;
  m_hPictureFile = handle;
  m_sPictureTexture = texture;
}

// Can be called repeatedly: the members are cleared at the end, so a second call finds nothing to
// free.
void KelvoHowToPlayPagesMenu::ReleasePagePicture() {
  if (m_pShownPicture && m_hPictureFile && !m_sPictureTexture.empty()) {
    m_pShownPicture->Hide();
    // The widget lets go of the texture before it is unloaded, so it does not keep naming one that
    // is gone.
    m_pShownPicture->SetTexture("");
    if (MainMenuModule* module = PagesMenuModule()) module->UnloadUITexture(m_sPictureTexture.c_str());
    if (g_pTools) g_pTools->ReleaseFile(m_hPictureFile);
  }
  m_pShownPicture = nullptr;
  m_hPictureFile = 0;
  m_sPictureTexture.clear();
}

void KelvoHowToPlayPagesMenu::ShowPageTexts(int index) {
  const std::vector<LoadingHint>& hints = LoadingHints();
  if (index < 0 || index >= static_cast<int>(m_Pages.size())) return;
  const int hintIndex = m_Pages[static_cast<size_t>(index)];
  if (hintIndex < 0 || hintIndex >= static_cast<int>(hints.size())) return;
  const LoadingHint& hint = hints[static_cast<size_t>(hintIndex)];
  // All groups are hidden first because consecutive pages may use different ones, and the former
  // would otherwise stay on screen under the new.
  for (const char* name : kPagesGroupNames) {
    if (auto* group = dynamic_cast<IUIGroup*>(FindElement(name, true))) group->Hide();
  }
  auto* boostFeatGroup = dynamic_cast<IUIGroup*>(FindElement("loading_boost_feat", true));
  if (boostFeatGroup) boostFeatGroup->Hide();
  // The default covers boost feats, gameplay kinds 2 and 3, and every game mode other than stunt
  // challenge and free race.
  const char* groupName = "loading_boost_feat";
  if (hint.kind == kPagesKindGameMode && hint.subKind == kPagesModeStuntChallenge) {
    groupName = "loading_stunt_race";
  } else if ((hint.kind == kPagesKindGameMode && hint.subKind == kPagesModeFreeRace) || hint.kind == kPagesKindBuggy) {
    groupName = "loading_air_control";
  } else if (hint.kind == kPagesKindGameplay5) {
    groupName = hint.name == "AirControl" ? "loading_air_control" : "loading_boost_feat";
  } else if (hint.kind == kPagesKindKinect) {
    groupName = "loading_kinect";
  } else if (hint.kind > kPagesKindKinect) {
    // Kinds past the known ones get no group, so the page is left with its picture and number.
    groupName = nullptr;
  }
  auto* group = groupName ? dynamic_cast<IUIGroup*>(FindElement(groupName, true)) : nullptr;
  if (!group) return;
  group->Show();
  FillLoadingHintTexts(group, hint, std::string(groupName) == "loading_stunt_race");
  ShowPageLockState(group);
}

// Works on the hint of m_nCurrentPage. A group must contain both marks, or nothing in it is
// touched.
void KelvoHowToPlayPagesMenu::ShowPageLockState(IUIGroup* group) {
  IUIElement* locked = group ? group->FindElement("G_Locked", true) : nullptr;
  IUIElement* multiOnly = group ? group->FindElement("G_MultiOnly", true) : nullptr;
  if (!locked || !multiOnly) return;
  // Free race shares its group with buggy and "AirControl" pages, so this mark could linger from
  // an earlier page. Only the free race case below shows it again.
  if (IUIElement* freeRace = group->FindElement("G_MultiOnlyFreeRace", true)) freeRace->Hide();
  const std::vector<LoadingHint>& hints = LoadingHints();
  const bool inRange = m_nCurrentPage >= 0 && m_nCurrentPage < static_cast<int>(m_Pages.size()) &&
                       m_Pages[static_cast<size_t>(m_nCurrentPage)] >= 0 &&
                       m_Pages[static_cast<size_t>(m_nCurrentPage)] < static_cast<int>(hints.size());
  const auto marks = [&](bool on) {
    locked->SetVisible(on);
    multiOnly->SetVisible(on);
  };
  // A network game's own menu tells nothing of the player's progress.
  if (PagesMenuMode() == kPagesMenuModeNetInGame || !inRange) {
    marks(false);
    return;
  }
  const LoadingHint& hint = hints[static_cast<size_t>(m_Pages[static_cast<size_t>(m_nCurrentPage)])];
  KelvoLogic* logic = PagesLogic();
  const bool netGame = g_pGame && g_pGame->IsNetGame();
  switch (hint.kind) {
    case kPagesKindGameMode: {
      if (!g_pSettings) return;
      TournamentManager* tournaments = GetTournamentManager();
      // Without a tournament manager the mode counts as unlocked.
      const bool unlocked = !tournaments || tournaments->IsGameModeCardUnlocked(hint.subKind);
      // These two modes can be locked but never carry the multiplayer mark.
      if (hint.subKind == kPagesModeTimeChallenge || hint.subKind == kPagesModeGhostChallenge) {
        multiOnly->Hide();
        locked->SetVisible(!unlocked);
      } else if (hint.subKind == kPagesModeFreeRace) {
        marks(false);
        if (IUIElement* freeRace = group->FindElement("G_MultiOnlyFreeRace", true)) freeRace->Show();
      } else {
        marks(!unlocked);
      }
      return;
    }
    case kPagesKindBoostFeat:
      if (!logic) return;
      marks(!logic->IsBoostFeatUnlocked(hint.subKind));
      return;
    case kPagesKindGameplay2:
    case kPagesKindGameplay3:
      // The logic keeps no flags of its own for these two pages: a career
      // counts them locked, a network game open.
      marks(logic && !netGame);
      return;
    case kPagesKindBuggy:
      if (PagesBuggyAvailable()) {
        marks(false);
      } else {
        locked->Show();
        multiOnly->Hide();
      }
      return;
    // Kinds 5 and 6 have no lock state, so both marks go off.
    default: marks(false); return;
  }
}

// Runs from Show and then on every update, so it moves a group's animation only when its button
// changes state or the arrows are stale.
void KelvoHowToPlayPagesMenu::UpdatePageArrows() {
  float x = 0.0f, y = 0.0f;
  GetMousePos(x, y);
  const int count = static_cast<int>(m_Pages.size());
  if (m_pPrevPage) {
    const bool enabled = m_nCurrentPage > 0;
    // The old enabled state has to be read before SetEnable overwrites it, or no change would ever
    // be noticed.
    const bool changed = m_bArrowsStale || m_pPrevPage->IsEnabled() != enabled;
    m_pPrevPage->SetEnable(enabled);
    if (m_pLeftGroup) {
      // Jumping at rest every frame would cut a running page turn short.
      if (changed) PagesJumpTo(m_pLeftGroup, enabled ? "Visible" : "Hidden");
      m_pLeftGroup->SetOpacity(m_pLeftGroup->InExtents(x, y) ? kPagesArrowOpacityHovered : kPagesArrowOpacity);
    }
  }
  if (m_pNextPage && m_nTopic < kTopicCount) {
    // The signed count matters: an empty list gives 0 < -1, which is false, where an unsigned
    // count would wrap round and enable the arrow. With five pages the arrow goes off at index 4.
    const bool enabled = m_nCurrentPage < count - 1;
    const bool changed = m_bArrowsStale || m_pNextPage->IsEnabled() != enabled;
    m_pNextPage->SetEnable(enabled);
    if (m_pRightGroup) {
      if (changed) PagesJumpTo(m_pRightGroup, enabled ? "Visible" : "Hidden");
      m_pRightGroup->SetOpacity(m_pRightGroup->InExtents(x, y) ? kPagesArrowOpacityHovered : kPagesArrowOpacity);
    }
  }
  m_bArrowsStale = false;
}

void KelvoHowToPlayPagesMenu::OnPostUpdate() {
  UpdatePageArrows();
  if (PagesMenuMode() == kPagesMenuModeFrontEnd) Leaderboard::RequestInitialRead(this);
  UIMainMenuScreen::OnPostUpdate();
}

void KelvoHowToPlayPagesMenu::OnButtonPressed(UIButton* button, int parameter) {
  if (button && button == m_pNextPage) {
    // No bound is tested here because ShowPage itself refuses an index past the last page.
    ShowPage(m_nCurrentPage + 1);
    PagesJumpTo(m_pRightGroup, "Change");
  } else if (button && button == m_pPrevPage) {
    if (m_nCurrentPage - 1 >= 0) ShowPage(m_nCurrentPage - 1);
    PagesJumpTo(m_pLeftGroup, "Change");
  }
  // Arrow presses go on to the base class too, unlike topic presses in the topics menu, which end
  // there.
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoHowToPlayPagesMenu::OnBack() {
  m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_MENU;
  UIMainMenuScreen::OnBack();
}

void KelvoHowToPlayPagesMenu::OnTransOutEnd() {
  // The picture is freed only once the transition out has ended, so it stays visible while the
  // screen leaves.
  ReleasePagePicture();
  UIMainMenuScreen::OnTransOutEnd();
}
