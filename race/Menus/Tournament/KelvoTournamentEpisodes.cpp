// The episodes view of the tournament browser: seven cards around the
// selected tournament, each with its picture, stars or the points that open
// it and its events' modes; the numbered marks of the tournaments under
// them; the stars still wanting for the next episode; and the carousel step
// between tournaments.
#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace {

// Card i shows tournament m_nSelected + i - kCentreCard, so with tournament 5 selected the seven
// cards stand for tournaments 2 to 8 and card 3 for the selection itself.
constexpr int kCardCount = 7, kCentreCard = 3;
constexpr int kCardModeSlots = 5;
// Serves both as the threshold that opens the next episode and as the number of G_Star elements
// looked up in the layout, so the two have to change together.
constexpr int kStarsToOpen = 10;
constexpr int kMarkCount = 10;
// The masks take a colour through this constant slot, while the centre card's screenshot takes a
// time value through the same slot.
constexpr int kCardColourConst = 5;
constexpr const char* kCardLockedScreen = "card_event_locked_screen";
constexpr const char* kCarouselSound = "menu_tournament_whoosh_select_map_00.wav";

// By card: the frame after a step to the next tournament, and to the previous.
constexpr const char* kCardFrames[kCardCount][2] = {
    {"ExitToFarFarLeft", "ExitToFarFarLeftEnd"}, {"ExitToFarLeft", "EnterFromFarFarLeft"},
    {"ExitToLeft", "EnterFromFarLeft"},           {"EnterFromRight", "EnterFromLeft"},
    {"EnterFromFarRight", "ExitToRight"},         {"EnterFromFarFarRight", "ExitToFarRight"},
    {"ExitToFarFarRightEnd", "ExitToFarFarRight"}};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string CardLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Null is accepted here and in the helpers below, so the result of a FindElement call can be
// passed on without a test.
void CardPlay(IUIElement* element, const std::string& frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame.c_str()), 0.0);
}

void CardShow(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

// The cast gives null for a missing element as well as for one that is not a text, and both are
// passed over quietly.
void CardText(IUIElement* element, const std::wstring& text) {
  if (auto* shown = dynamic_cast<IUIText*>(element)) shown->SetTextExplicit(text.c_str());
}

void CardTexture(IUIElement* element, const std::string& texture) {
  if (auto* image = dynamic_cast<IUIImage*>(element)) image->SetTexture(texture.c_str());
}

void CardColour(IUIElement* element, float r, float g, float b) {
  if (auto* image = dynamic_cast<IUIImage*>(element)) image->SetConst(kCardColourConst, vec4(r, g, b, 1.0f));
}

// A card's elements, each optional.
struct CardParts {
  IUIElement* title = nullptr;
  IUIElement* titleText = nullptr;
  IUIElement* description = nullptr;
  IUIElement* screenshot = nullptr;
  IUIElement* screenshotOld = nullptr;
  IUIElement* background = nullptr;
  IUIElement* mask = nullptr;
  IUIElement* maskOld = nullptr;
  IUIElement* unlock = nullptr;
  IUIElement* starsUnlocked = nullptr;
  IUIElement* stars = nullptr;
  IUIElement* starsLocked = nullptr;
  IUIElement* starsToUnlock = nullptr;
  IUIElement* modes = nullptr;
  IUIElement* episodeTitle = nullptr;

  // Needs a card that is not null, since the lookups go straight through it. The elements are
  // searched by name again on each construction; nothing is cached between calls.
  explicit CardParts(IUIElement* card) {
    auto find = [card](const char* name) { return card->FindElement(name, true); };
    title = find("I_EpisodeTitle");
    titleText = find("T_EpisodeTitle");
    description = find("T_GameMode_Desc");
    screenshot = find("I_Screenshot");
    screenshotOld = find("I_ScreenshotOld");
    background = find("I_ScreenshotBackground");
    mask = find("I_ColorizedMask");
    maskOld = find("I_ColorizedMaskOld");
    unlock = find("I_Unlock");
    starsUnlocked = find("G_Stars_Unlocked");
    stars = find("T_Stars");
    starsLocked = find("G_Stars_Locked");
    starsToUnlock = find("T_StarsToUnlock");
    modes = find("G_Game_Modes");
    episodeTitle = find("G_Episode_Title");
  }
  // Leaves out titleText, stars and starsToUnlock, which are only reached through the helpers that
  // accept null. Others, such as modes and screenshotOld, are dereferenced later, so a card must
  // pass this test before FillCard runs on it.
  bool Complete() const {
    return title && description && screenshot && screenshotOld && background && mask && maskOld && unlock &&
           starsUnlocked && starsLocked && modes && episodeTitle;
  }
};

}  // namespace

// Null when the episodes group or the card is not in the layout; callers test for it.
IUIElement* KelvoTournamentMenu::GetCard(int index) const {
  return m_pEpisodes ? m_pEpisodes->FindElement(("Card" + std::to_string(index)).c_str(), true) : nullptr;
}

void KelvoTournamentMenu::ClearCardImage(const char* image, IUIElement* card) {
  if (auto* shown = card ? dynamic_cast<IUIImage*>(card->FindElement(image, true)) : nullptr) shown->SetTexture("");
}

// With endFrames the cards jump to the resting end of their move instead of playing it. The frames
// and the depth order both depend on m_bMovedNext, so that flag and m_nSelected have to be set
// before the call.
void KelvoTournamentMenu::UpdateEpisodeCards(bool endFrames, bool unlockAnimation) {
  if (!m_pEpisodes) return;
  UpdateTournamentProgress();
  // The card on top is the one that has just left the centre. After a step from tournament 4 to 5,
  // card 2 holds 5 + 2 - 3 = 4; after a step from 4 back to 3, card 4 holds 3 + 4 - 3 = 4.
  ArrangeCardDepth(m_bMovedNext ? 2 : 4);
  for (int i = 0; i < kCardCount; ++i) {
    IUIElement* card = GetCard(i);
    if (!card) continue;
    const int t = m_nSelected + i - kCentreCard;
    // Near the ends of the list some cards have no tournament: with the first one selected, cards
    // 0 to 2 map to -3 to -1 and are hidden.
    Tournament* tournament = t >= 0 && t < GetTournamentCount() ? GetTournament(t) : nullptr;
    card->SetVisible(tournament != nullptr);
    if (!tournament) continue;
    // Its frames end the carousel's steps.
    card->SetAnimationSupervisor(this);
    const CardParts parts(card);
    if (!parts.Complete()) continue;
    std::string frame = kCardFrames[i][m_bMovedNext ? 0 : 1];
    // Two table entries already name an end frame, so the suffix is added only where it is absent;
    // otherwise the lookup would ask for a name ending in EndEnd.
    if (endFrames && frame.find("End") == std::string::npos) frame += "End";
    CardPlay(card, frame);
    FillCard(i, *tournament, endFrames, unlockAnimation);
  }
  UpdateButtons();
}

// Relies on UpdateEpisodeCards having found the card and checked that its parts are complete. The
// cards are reused for different tournaments as the selection moves, so both outcomes of a choice
// are written out and nothing from the previous tournament stays visible.
void KelvoTournamentMenu::FillCard(int i, Tournament& tournament, bool endFrames, bool unlockAnimation) {
  IUIElement* card = GetCard(i);
  const CardParts parts(card);
  // While picking events for multiplayer, a tournament counts as open whatever the career progress
  // says.
  const bool available = tournament.m_Unlocked || IsMultiplayerPicking();
  const bool career = m_nMode == kModeCareer, quick = m_nMode == kModeQuickRace;
  CardShow(parts.starsUnlocked, career && available);
  CardShow(parts.starsLocked, career && !available);
  if (available) {
    int maximum = 0;
    // An event is worth up to three stars, a challenge none: four races and one challenge give a
    // maximum of 12, so seven stars earned read as 7/12.
    for (const auto& event : tournament.m_Events) maximum += event->m_Kind == TournamentEvent::kChallenge ? 0 : 3;
    CardText(parts.stars, std::to_wstring(TournamentManager::GetTournamentStars(tournament)) + L"/" +
                              std::to_wstring(maximum));
  } else {
    CardText(parts.starsToUnlock, std::to_wstring(tournament.m_RequiredPoints));
  }
  CardShow(parts.titleText, quick);
  CardShow(parts.description, quick);
  if (quick) {
    // Quick race writes the title as text, so the title picture is emptied; the other modes do the
    // reverse and hide the text.
    CardTexture(parts.title, "");
    CardText(parts.titleText, UpperCase(TranslateKeyWide(("&MenuQuickRace_" + tournament.m_Name + "_Title&").c_str())));
    CardText(parts.description, UpperCase(TranslateKeyWide(("&QuickRace_" + tournament.m_Name + "_Desc&").c_str())));
    // Cards 2 and 4 are the ones that held the centre before a step to the next or the previous
    // tournament. Only that card plays its description's disappearance; the other side cards go
    // straight to the hidden end.
    const bool leaving = (i == 2 && m_bMovedNext) || (i == 4 && !m_bMovedNext);
    CardPlay(parts.description, i == kCentreCard ? (endFrames ? "AppearEnd" : "Appear")
                                : leaving && !endFrames ? "Disappear"
                                                        : "DisappearEnd");
  } else {
    CardTexture(parts.title, available ? tournament.m_Icon : "");
    CardPlay(parts.description, "DisappearEnd");
  }
  // A closed tournament in quick race keeps its own picture and is greyed by the material below,
  // so the locked screen is used in the other modes only.
  const bool lockedLook = !available && !quick;
  CardTexture(parts.screenshot, lockedLook ? kCardLockedScreen : tournament.m_Icon + "_screen");
  CardTexture(parts.background, lockedLook ? tournament.m_Icon + "_screen" : "");
  if (auto* screenshot = dynamic_cast<IUIImage*>(parts.screenshot)) {
    // The order of the tests matters: a closed quick-race card stays desaturated even in the
    // centre, where it would otherwise get the focus material.
    screenshot->SetSpriteMaterial(!available && quick ? "sprite_desat.mat"
                                  : i == kCentreCard  ? "card_focus.mat"
                                                      : "sprite.mat");
    if (i == kCentreCard && g_pTools) {
      // The tick count is written when the card is filled, not on each frame, so the material
      // receives the moment of the fill.
      screenshot->SetConst(kCardColourConst, vec4(static_cast<float>(g_pTools->GetTickCount()) * 0.001f, 0, 0, 0));
    }
  }
  // The conditional yields a temporary, whose life the const reference extends to the end of the
  // function. Without a manager the locked colour falls back to zeros.
  const std::array<float, 4>& locked = m_pManager ? m_pManager->GetLockedCardColor() : std::array<float, 4>{};
  if (available) {
    CardColour(parts.mask, tournament.m_CardColor[0], tournament.m_CardColor[1], tournament.m_CardColor[2]);
  } else {
    CardColour(parts.mask, locked[0], locked[1], locked[2]);
  }
  CardShow(parts.unlock, career && !available);
  FillCardModes(parts.modes, tournament, available);
  CardColour(parts.maskOld, locked[0], locked[1], locked[2]);
  // The old screenshot and mask lie over the card only while the unlock animation runs; a fill
  // without it hides both.
  const bool animate = unlockAnimation && tournament.m_New && !IsMultiplayerPicking();
  CardShow(parts.screenshotOld, animate);
  CardShow(parts.maskOld, animate);
  if (!animate) return;
  for (IUIElement* element : {parts.episodeTitle, parts.screenshot, parts.modes, parts.starsUnlocked,
                              parts.screenshotOld, parts.maskOld, parts.mask}) {
    CardPlay(element, "Unlock");
  }
  // The old screenshot is remembered and supervised by this menu so that the end of the animation
  // can be recognised. If several cards unlock in one update, the last one filled is the one
  // remembered.
  m_pUnlockAnimElement = parts.screenshotOld;
  parts.screenshotOld->SetAnimationSupervisor(this);
  // Cleared so the animation plays once. The next fill of this card finds animate false and hides
  // the old layers, even if the animation is still under way.
  tournament.m_New = false;
}

void KelvoTournamentMenu::FillCardModes(IUIElement* modes, const Tournament& tournament, bool available) {
  for (int s = 0; s < kCardModeSlots; ++s) {
    IUIElement* icon = modes->FindElement(("I_GameMode_" + std::to_string(s)).c_str(), true);
    IUIElement* picked = modes->FindElement(("I_MP_Picked_" + std::to_string(s)).c_str(), true);
    // The slots are numbered without gaps, so the first one missing from the layout ends the loop.
    // Events beyond the fifth get no icon.
    if (!icon || !picked) return;
    const bool hasEvent = s < static_cast<int>(tournament.m_Events.size());
    CardShow(icon, hasEvent && available && m_nMode != kModeQuickRace);
    // hasEvent comes first because the index is only valid when the slot has an event.
    CardShow(picked, hasEvent && IsMultiplayerPicking() && IsEventPicked(tournament.m_Events[static_cast<size_t>(s)].get()));
    // The icon was hidden above in both cases, so whatever texture it still holds does not matter.
    if (!hasEvent || !available) continue;
    const TournamentEvent& event = *tournament.m_Events[static_cast<size_t>(s)];
    // A single event can be closed inside an open tournament; its icon is then shown grey and at
    // half opacity.
    const bool bright = event.m_Available || IsMultiplayerPicking();
    auto* image = dynamic_cast<IUIImage*>(icon);
    if (!image) continue;
    image->SetTexture(("icon_gamemode_" + CardLower(GetGameModeTypeName(GetEventGameModeType(event)).c_str())).c_str());
    image->SetSpriteMaterial(bright ? "sprite.mat" : "sprite_desat.mat");
    image->SetOpacity(bright ? 1.0f : 0.5f);
  }
}

void KelvoTournamentMenu::ArrangeCardDepth(int top) {
  m_TopCard = top;
  // Later calls end above earlier ones, so the outer pair goes first and the top card last. For
  // top 2 the order is 0, 4, 1, 3, 2. The values 2 and 4 keep the indices within the seven cards.
  for (int card : {top - 2, top + 2, top - 1, top + 1, top}) {
    if (IUIElement* element = GetCard(card)) element->MoveTop();
  }
}

// Expects a tournament on the side stepped to, since the index is moved without a range test.
// Selection and direction are set before the cards are updated because the update reads both. The
// moving flag is still set on return, and OnMouseMove leaves the focus alone for as long as it is.
void KelvoTournamentMenu::StepCarousel(bool next) {
  m_nSelected += next ? 1 : -1;
  m_bMovedNext = next;
  m_bCarouselMoving = true;
  UpdateEpisodeCards(false, false);
  ResetEventFocus();
  SoundPlaySound2D(this, kCarouselSound, false, 1.0f, UIMainMenuScreen::kMenuSfxGroup, 0);
  IUIElement* group = next ? m_pRightGroup : m_pLeftGroup;
  if (group) group->JumpToNamedFrame(group->GetNFIdByName("Change"), 0.0);
}

// Hides the arrow at an end of the list, where no step is possible, and dims the marks of the
// tournaments that are not selected.
void KelvoTournamentMenu::UpdateTournamentProgress() {
  if (!m_pTournamentProgress) return;
  IUIElement* left = m_pTournamentProgress->FindElement("I_Left", true);
  IUIElement* right = m_pTournamentProgress->FindElement("I_Right", true);
  const int count = GetTournamentCount();
  CardShow(left, m_nSelected > 0);
  CardShow(right, m_nSelected < count - 1);
  // A mark the layout holds beyond the list stands for no tournament.
  for (int i = count; i < kMarkCount; ++i) {
    CardShow(m_pTournamentProgress->FindElement(("G_Event" + std::to_string(i)).c_str(), true), false);
  }
  // Measured at the first mark and used at the last. With the left arrow at 100 and the first mark
  // at 140 the gap is 40, so a last mark at 500 that is 60 wide puts the right arrow at 600. It
  // stays 0 without a left arrow.
  float gap = 0.0f;
  for (int i = 0; i < count; ++i) {
    IUIElement* mark = m_pTournamentProgress->FindElement(("G_Event" + std::to_string(i)).c_str(), true);
    if (!mark) continue;
    const Tournament* tournament = GetTournament(i);
    // A closed tournament shows its lock in place of its number.
    const bool open = (tournament && tournament->m_Unlocked) || IsMultiplayerPicking();
    mark->SetVisible(true);
    CardShow(mark->FindElement("I_EventFocus", true), i == m_nSelected);
    IUIElement* background = mark->FindElement("I_EventBg", true);
    IUIElement* locked = mark->FindElement("I_EventLocked", true);
    IUIElement* number = mark->FindElement("T_No", true);
    // A mark without one of these parts stays visible but is not numbered, and cannot serve to
    // place the right arrow.
    if (!background || !locked || !number) continue;
    locked->SetVisible(!open);
    CardText(number, std::to_wstring(i + 1));
    number->SetVisible(open);
    const float opacity = i == m_nSelected ? 1.0f : 0.4f;
    for (IUIElement* element : {locked, number, background}) element->SetOpacity(opacity);
    IUIElement* holder = background->GetParent();
    if (!holder) continue;
    // The arrows frame the row alike on both sides.
    if (i == 0 && left) gap = holder->GetRelativePos().x - left->GetRelativePos().x;
    if (i == count - 1 && right) {
      const vec3 at = right->GetRelativePos();
      right->SetRelativePos(vec3(holder->GetRelativePos().x + holder->GetWidth() + gap, at.y, at.z));
    }
  }
}

void KelvoTournamentMenu::PlayProgressFrame(const char* frame) {
  for (int i = 0; m_pTournamentProgress && i < GetTournamentCount(); ++i) {
    CardPlay(m_pTournamentProgress->FindElement(("G_Event" + std::to_string(i)).c_str(), true), frame);
  }
}

void KelvoTournamentMenu::PlayEpisodesFrame(const char* frame) {
  if (!m_pEpisodes) return;
  // Only the direct children are played. The numbered marks hang under a different element, so
  // sliding out has to send them away separately.
  for (IUIElement* child : m_pEpisodes->GetChildren()) CardPlay(child, frame);
  // The frame is turned into a string because comparing two char pointers would compare addresses,
  // not text.
  if (std::string(frame) == "SlideOut") PlayProgressFrame("Disappear");
}

void KelvoTournamentMenu::PlayStarsFrame(const char* frame) {
  for (int i = 0; m_pUnlockNextEpisodeInfo && i < kStarsToOpen; ++i) {
    CardPlay(m_pUnlockNextEpisodeInfo->FindElement(("G_Star" + std::to_string(i)).c_str(), true), frame);
  }
}

void KelvoTournamentMenu::UpdateUnlockNextEpisodeInfo() {
  if (!m_pUnlockNextEpisodeInfo) return;
  const Tournament* selected = GetSelectedTournament();
  // The last tournament has no next one to open, and one with a challenge event shows no star
  // count either.
  const bool shown = m_nMode == kModeCareer && selected && m_nSelected < GetTournamentCount() - 1 &&
                     !selected->HasChallengeEvent();
  m_pUnlockNextEpisodeInfo->SetVisible(shown);
  if (!shown) return;
  const int stars = TournamentManager::GetTournamentStars(*selected);
  for (int i = 0; i < kStarsToOpen; ++i) {
    IUIElement* star = m_pUnlockNextEpisodeInfo->FindElement(("G_Star" + std::to_string(i)).c_str(), true);
    CardShow(star ? star->FindElement("I_Star", true) : nullptr, i < stars);
  }
  IUIElement* header = m_pUnlockNextEpisodeInfo->FindElement("T_ToUnlockHeader", true);
  // Thirteen stars light all ten star icons and give the unlocked header; seven light the first
  // seven and leave a header that begins with 3.
  if (stars >= kStarsToOpen) {
    CardText(header, TranslateKeyWide("&MenuTournament_NextEventUnlocked&"));
  } else {
    CardText(header, std::to_wstring(kStarsToOpen - stars) + L" " + TranslateKeyWide("&MenuTournament_ToUnlockHeader&"));
  }
}

void KelvoTournamentMenu::OpenChallengeTournament() {
  if (!m_pManager) return;
  // The selection has to change first, since the focus reset, the view switch and
  // GetSelectedTournament all work on the selected tournament.
  m_nSelected = m_pManager->GetChallengeTournamentIndex();
  ResetEventFocus();
  SwitchView(kViewEvents);
  if (Tournament* challenge = GetSelectedTournament()) {
    // The new marks are cleared after the switch, so they are still set while the view is being
    // changed.
    for (auto& event : challenge->m_Events) event->m_New = false;
  }
}
