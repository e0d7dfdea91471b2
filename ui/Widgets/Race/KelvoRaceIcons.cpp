/*
 * Fills an achievement icon with a progress bar, a tournament event card and a padlock that
 * follows a text. ShowAchievement reads one achievement and passes it to SetProgress and
 * SetIconTexture. The event card looks up its layout elements in OnInit, and SetEventInfo and
 * SetFocusLook then work on the stored pointers, so OnInit has to come first. An element the
 * layout lacks is stored as null, and those methods test for it. The padlock places itself from
 * the text's measured width in its post-update handler.
 */
#include "ui/Widgets/Race/KelvoRaceIcons.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/utf8.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Progression/Achievements/Achievements.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"

CRTTIGameScript<KelvoAchivmentIcon> KelvoAchivmentIcon::s_RTTI("KelvoAchivmentIcon", KelvoAchivmentIcon::kClassId,
                                                               &NoRTTIFields, &UIButton::s_RTTI);
CRTTIGameScript<KelvoTournamentEventIcon> KelvoTournamentEventIcon::s_RTTI(
    "KelvoTournamentEventIcon", KelvoTournamentEventIcon::kClassId, &NoRTTIFields, &UIButton::s_RTTI);
CRTTIGameScript<KelvoPadlock> KelvoPadlock::s_RTTI("KelvoPadlock", KelvoPadlock::kClassId, &NoRTTIFields,
                                                   IUIImage::GetNativeClass());

namespace {

constexpr float kDimmedOpacity = 0.6f;
constexpr float kProgressInset = 4.0f;
constexpr int kCoverColourConst = 5;

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 would give as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Text that fails strict UTF-8 decoding gives an empty string, never a partial one.
std::wstring Widen(const std::string& text) {
  std::wstring wide;
  return fs::utf8::decode_strict(text.c_str(), wide) ? wide : std::wstring();
}

std::wstring Translated(const std::string& key) {
  if (!g_pTools) return std::wstring();
  const qrv::wstring text = g_pTools->TranslateText(key.c_str());
  return text.c_str() ? text.c_str() : L"";
}

float ResolutionScale(int axis) { return g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f; }

std::string LanguageCode() { return g_pTools && g_pTools->GetLanguageCode() ? g_pTools->GetLanguageCode() : ""; }

void ShowIf(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

void Colour(IUIText* text, const std::array<float, 3>& rgb) {
  if (text) text->SetTextColor(vec4(rgb[0], rgb[1], rgb[2], 1.0f));
}

// The events whose pictures another's stand in for.
const char* SharedScreenshot(const std::string& name) {
  static constexpr std::pair<const char*, const char*> kShared[] = {
      {"arena_02", "arena_01"}, {"arena_03", "arena_05"}, {"arena_04", "arena_06"}, {"arena_07", "arena_13"}};
  for (const auto& [from, to] : kShared) {
    if (name == from) return to;
  }
  return nullptr;
}

// Stars for the first three places; a challenge keeps its own count.
int StarCount(const TournamentEventData& event) {
  if (event.m_Kind == TournamentEventData::kChallenge) return std::clamp(event.m_Rating, 0, 3);
  // m_BestPlace counts from zero, so 0, 1 and 2 give 3, 2 and 1 stars. A negative or later place
  // gives none.
  return event.m_BestPlace >= 0 && event.m_BestPlace <= 2 ? 3 - event.m_BestPlace : 0;
}

}  // namespace

// ---- the achievement icon --------------------------------------------------------------------

void KelvoAchivmentIcon::SetProgress(int current, int maximum) {
  IUIElement* group = FindElement("GrpProgress", true);
  auto* fill = dynamic_cast<IUIElement*>(FindElement("I_ProgressFill", true));
  IUIElement* background = FindElement("I_ProgressBkg", true);
  // The bar is hidden when there is no target or the count is beyond it. This also keeps the
  // division below away from zero.
  if (maximum <= 0 || maximum < current) {
    ShowIf(group, false);
    return;
  }
  ShowIf(group, true);
  if (!fill || !background) return;
  const vec3 size = background->GetSize();
  // The inset is the total for both sides, so centring the fill leaves half of it at each edge.
  // With a background 200 wide, scale 1 and progress 25 of 50, the inner width is 196, the fill
  // starts 2 in from the left and is 98 wide.
  const vec3 inner(size.x - kProgressInset * ResolutionScale(1),
                   size.y - kProgressInset * ResolutionScale(2), size.z);
  const vec3 at = background->GetRelativePos();
  fill->SetRelativePos(vec3(at.x + size.x * 0.5f - inner.x * 0.5f, at.y + size.y * 0.5f - inner.y * 0.5f, at.z));
  // The position is worked out from the full inner width and only the width shrinks, so the left
  // edge stays put as progress grows.
  fill->SetSize(vec3(inner.x * static_cast<float>(current) / static_cast<float>(maximum), inner.y, inner.z));
}

void KelvoAchivmentIcon::SetIconTexture(const char* texture, bool achieved) {
  auto* icon = dynamic_cast<IUIImage*>(FindElement("I_Icon", true));
  if (icon) icon->SetTexture(texture);
  // The icon and its progress group are dimmed together, so a locked achievement looks faded as a
  // whole.
  const float opacity = achieved ? 1.0f : kDimmedOpacity;
  if (icon) icon->SetOpacity(opacity);
  if (IUIElement* group = FindElement("GrpProgress", true)) group->SetOpacity(opacity);
}

void KelvoAchivmentIcon::ShowAchievement(KelvoAchivmentIcon* icon, const CAchievementBase& achievement) {
  if (!icon) return;
  std::string name;
  achievement.GetName(name);
  if (auto* text = dynamic_cast<IUIText*>(icon->FindElement("T_AchName", true))) {
    text->SetTextExplicit(Widen(name).c_str());
  }
  int current = 0, target = 0;
  achievement.GetProgress(current, target);
  // An unlocked achievement shows a full bar whatever its stored count. It also avoids the case
  // where a count above the target would hide the bar.
  if (achievement.IsUnlocked()) current = target;
  icon->SetProgress(current, target);
  std::string texture;
  achievement.GetIconTexture(texture);
  icon->SetIconTexture(texture.c_str(), achievement.IsUnlocked());
}

// ---- the event card --------------------------------------------------------------------------

IUIImage* KelvoTournamentEventIcon::Image(const char* name) const {
  // The const_cast lets const methods do the lookup. The result is null when the element is absent
  // or of another type.
  return dynamic_cast<IUIImage*>(const_cast<KelvoTournamentEventIcon*>(this)->FindElement(name, true));
}

IUIText* KelvoTournamentEventIcon::Text(const char* name) const {
  return dynamic_cast<IUIText*>(const_cast<KelvoTournamentEventIcon*>(this)->FindElement(name, true));
}

void KelvoTournamentEventIcon::OnInit() {
  m_pPadlock = Image("I_PadlockIcon");
  m_pDarkener = Image("I_ScreenshotDarkener");
  m_pScreenshot = Image("I_Screenshot");
  m_pCover = Image("I_ScreenshotCover");
  for (int i = 0; i < 3; ++i) {
    // Layout names count from 1 and the arrays from 0, so "I_Star_1" goes to index 0.
    m_Stars[static_cast<size_t>(i)] = Image(("I_Star_" + std::to_string(i + 1)).c_str());
    m_StarBackgrounds[static_cast<size_t>(i)] = Image(("I_StarBg_" + std::to_string(i + 1)).c_str());
  }
  m_pGameMode = Image("I_GameMode");
  m_pPicked = Image("I_MP_Picked");
  m_pIconGroup = FindElement("G_Icon", true);
  m_pTutorialIndicator = FindElement("G_TutorialIndicator", true);
  m_pPlaceNo = Text("T_PlaceNo");
  m_pPlacePostfix = Text("T_PlacePostfix");
  m_pPlacePostfixBig = Text("T_PlacePostfixBig");
  m_pUnlockInfo = FindElement("G_UnlockInfo", true);
  m_pEpisode = Image("I_Episode");
  m_pRequirements = Text("T_Requirements");
  m_pCompleted = FindElement("G_CompletedImg", true);
  SetPressSelects(false);
  m_bShowUnlockInfo = false;
  // The base runs last, so anything it sets off already finds the element pointers filled.
  UIButton::OnInit();
}

void KelvoTournamentEventIcon::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = GetNFNameById(frame);
  // m_bAnimating is true from either start frame until the matching end frame is reached. A frame
  // without a name changes nothing here but still goes to the base.
  if (name && (std::strcmp(name, "FocusStart") == 0 || std::strcmp(name, "DefocusStart") == 0)) m_bAnimating = true;
  if (name && (std::strcmp(name, "Focused") == 0 || std::strcmp(name, "Defocused") == 0)) m_bAnimating = false;
  UIButton::OnNamedFrame(frame, timeline);
}

// Locked until the tournament screen's Start can be pressed.
void KelvoTournamentEventIcon::PlayPressSound() {
  const double now = GetTime();
  // A press within the spacing, or exactly at it, makes no sound and leaves both the stored time
  // and m_bPressSoundPlayed unchanged.
  if (!(now - kPressSoundSpacing > GetLastPressSoundTime())) return;
  SetLastPressSoundTime(now);
  m_bPressSoundPlayed = true;
  const ILevel* level = GetLevel();
  // If the level, the screen or its Start control is absent, the pointer ends up null and the
  // locked sound plays.
  const auto* menu =
      level ? dynamic_cast<const IKelvoTournamentStart*>(level->GetUIScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, false))
            : nullptr;
  const IUIElementControl* start = menu ? menu->GetStartControl() : nullptr;
  const std::string& sound = start && start->IsEnabled() ? GetPressSound() : GetLockedPressSound();
  SoundPlaySound2D(this, sound.c_str(), false, 1.0f, SoundGroups::kMenuSfx, 0);
}

void KelvoTournamentEventIcon::ClearTextures() {
  if (m_pScreenshot) m_pScreenshot->SetTexture("");
  if (m_pEpisode) m_pEpisode->SetTexture("");
}

// "Arena_02" becomes "icon_arena_01" through the shared pictures. A challenge named "Speed Run"
// becomes "challenge_speed_run", with "_grey" added unless the best place is among the first
// three.
std::string KelvoTournamentEventIcon::ScreenshotTexture(const TournamentEventData& event) {
  const std::string name = Lower(event.m_Name);
  std::string texture;
  if (event.m_Kind == TournamentEventData::kChallenge) {
    const bool placed = event.m_BestPlace >= 0 && event.m_BestPlace <= 2;
    texture = "challenge_" + name + (placed ? "" : "_grey");
  } else {
    const char* shared = SharedScreenshot(name);
    texture = "icon_" + (shared ? std::string(shared) : name);
  }
  std::replace(texture.begin(), texture.end(), ' ', '_');
  return texture;
}

void KelvoTournamentEventIcon::SetEventInfo(KelvoEventCardInfo info, bool showUnlockInfo) {
  m_bShowUnlockInfo = showUnlockInfo;
  // The stars, place and completed mark need both flags, while the padlock and the darkener go by
  // info.available alone.
  const bool available = info.unlocked && info.available;
  static const std::wstring requirements = Translated("&MenuTournament_Requirements&");
  if (m_pRequirements) m_pRequirements->SetTextExplicit((requirements + L" " + std::to_wstring(info.requirement)).c_str());
  if (m_pEpisode) m_pEpisode->SetTexture(info.episodeTexture.c_str());
  ShowIf(m_pTutorialIndicator, info.tutorial);
  ShowIf(m_pPadlock, !info.available);
  ShowIf(m_pDarkener, !info.available);
  // Without an event only the requirement, episode, tutorial mark and lock are updated; the
  // elements below keep their earlier state.
  if (!info.event) return;
  const TournamentEventData& event = *info.event;
  const bool challenge = event.m_Kind == TournamentEventData::kChallenge;
  if (m_pScreenshot) m_pScreenshot->SetTexture(ScreenshotTexture(event).c_str());
  if (m_pCover) {
    if (info.colour) m_pCover->SetConst(kCoverColourConst, vec4((*info.colour)[0], (*info.colour)[1], (*info.colour)[2], 1.0f));
    // The cover is hidden only for a challenge that is available.
    m_pCover->SetVisible(!available || !challenge);
  }
  const bool starsShown = !challenge && available;
  const int stars = StarCount(event);
  for (size_t i = 0; i < 3; ++i) {
    // With 2 stars the images at index 0 and 1 show and the third stays hidden, while all three
    // backgrounds are visible.
    ShowIf(m_Stars[i], starsShown && stars > static_cast<int>(i));
    ShowIf(m_StarBackgrounds[i], starsShown);
  }
  // These events show no place number. Once a place is recorded and the event is available,
  // m_pCompleted is shown instead.
  const bool placeHidden = challenge || info.gameModeType == 3 || info.gameModeType == 12;
  if (m_pPlaceNo && m_pPlacePostfix && m_pPlacePostfixBig) {
    // Both postfix texts are hidden first, so at most one is visible afterwards, even when the
    // language has changed since the last call.
    m_pPlacePostfix->Hide();
    m_pPlacePostfixBig->Hide();
    if (event.m_BestPlace < 0 || placeHidden || !available) {
      m_pPlaceNo->Hide();
    } else {
      // The stored place counts from zero: 0 is shown as "1" and asks for
      // "&MInGameAcomplishments_PostNumber_1&". German gets no postfix, and Spanish and Italian
      // use the big presenter.
      const int place = event.m_BestPlace + 1;
      m_pPlaceNo->SetTextExplicit(std::to_wstring(place).c_str());
      m_pPlaceNo->Show();
      const std::string language = LanguageCode();
      const std::wstring postfix =
          language == "De" ? L"" : Translated("&MInGameAcomplishments_PostNumber_" + std::to_string(place) + "&");
      IUIText* shown = language == "Es" || language == "It" ? m_pPlacePostfixBig : m_pPlacePostfix;
      shown->SetTextExplicit(postfix.c_str());
      shown->Show();
      const std::array<float, 3> colour = place <= 3 ? kPlacedColour : std::array<float, 3>{1.0f, 1.0f, 1.0f};
      Colour(m_pPlaceNo, colour);
      Colour(shown, colour);
    }
  }
  ShowIf(m_pCompleted, event.m_BestPlace >= 0 && placeHidden && available);
  if (m_pGameMode) {
    // A type outside 0 to 12 falls back to 0, so the name lookup gets an index within that range.
    const int type = info.gameModeType >= 0 && info.gameModeType <= 12 ? info.gameModeType : 0;
    m_pGameMode->SetTexture(("icon_gamemode_" + Lower(GetGameModeTypeName(type).c_str())).c_str());
  }
  ShowIf(m_pPicked, info.pickedInMultiplayer);
}

void KelvoTournamentEventIcon::SetFocusLook(bool focused, bool available) {
  if (m_pScreenshot) {
    const char* look = focused ? "card_focus.mat" : "sprite.mat";
    // The focus material goes on the screenshot of an available event. Otherwise the padlock takes
    // it and the screenshot is shown with the desaturated material.
    IUIImage* animated = available ? m_pScreenshot : m_pPadlock;
    if (available) {
      m_pScreenshot->SetSpriteMaterial(look);
    } else {
      if (m_pPadlock) m_pPadlock->SetSpriteMaterial(look);
      m_pScreenshot->SetSpriteMaterial("sprite_desat.mat");
    }
    if (focused && animated && g_pTools) {
      // Writes the tick count divided by 1000, so 2500 becomes 2.5. The value moves on only when
      // this method is called again with focus. SetEventInfo uses the same constant slot for the
      // cover's colour, but on a different image.
      animated->SetConst(kCoverColourConst, vec4(static_cast<float>(g_pTools->GetTickCount()) * 0.001f, 0, 0, 0));
    }
  }
  ShowIf(m_pUnlockInfo, m_bShowUnlockInfo && focused);
}

// ---- the padlock -----------------------------------------------------------------------------

void KelvoPadlock::OnInit() {
  IUIImage::OnInit();
  // OnPostUpdate depends on this registration.
  RegisterFrameHandler(CFrameHandlers::kPostUpdateClass);
}

void KelvoPadlock::OnPostUpdate() {
  IUIElement* parent = GetParent();
  auto* text = parent ? dynamic_cast<IUIText*>(parent->FindElement("TextPresenter", true)) : nullptr;
  if (!text) return;
  float width = 0.0f, height = 0.0f;
  // The extent is measured anew on each update, so the padlock follows when the text changes
  // length.
  text->GetTextExtent(width, height);
  const vec3 at = GetRelativePos();
  // Only x changes: a text at x 10 and 80 wide puts the padlock at 90 plus kGap.
  SetRelativePos(vec3(text->GetRelativePos().x + width + kGap, at.y, at.z));
}
