/*
 * Drives a menu pop-up that presents won awards kind by kind, with each presented kind filling one
 * group of the layout. OnInit binds the groups, Show resets counters and timers, and ShowAward
 * finds the kind in a table, fills its group from the records and starts the entry animation.
 * Further kinds are pulled from the installed award source by ShowNextKind, which OnPostUpdate
 * calls on a timer and OnYes on the player's answer. The current kind, award group and number
 * shown link these steps, so ShowAward sets them before any fill method runs. Animated elements
 * report named frames back to OnNamedFrame, which plays the matching sounds.
 */
#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <strings.h>

#include "foundation/TextUtils.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/utf8.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<AwardPopupDialog> AwardPopupDialog::s_RTTI("AwardPopupDialog", AwardPopupDialog::kClassId,
                                                           &NoRTTIFields, &MenuYesNoDialog::s_RTTI);

// Hands out a reference to the pointer itself, so whoever provides the awards installs the source
// by assigning to the result. It starts null and nothing here deletes it; the dialog's methods
// test it before each use and show less when it is missing.
IAwardPopupSources*& AwardPopupSources() {
  static IAwardPopupSources* sources = nullptr;
  return sources;
}

namespace {

constexpr int kMenuSfxGroup = 3;
constexpr const char* kContinueKey = "&MenuButton_Continue&";
constexpr const char* kNewContentKey = "&MenuAward_NewContentUnlocked&";
constexpr const char* kRewardIconPrefix = "icon_rewards_";
constexpr const char* kResourceFile = "rewards_icons_2.dds";
// The share of the window's free height above a reward group.
constexpr float kGroupDrop = 0.4f;
// A feat title too wide for its element is scaled to fill this share of the element's width.
constexpr float kFeatTitleShare = 0.8f;
// The paint job elements are numbered from 1, so the slots are "I_Icon1" to "I_Icon10".
constexpr int kPaintJobSlots = 10;

// Indexed by EGroup, as is kAnimatedNames below: an entry added or moved in one must be matched in
// the other and in the enum, or a group is bound to the wrong element.
constexpr const char* kGroupNames[AwardPopupDialog::kGroupCount] = {
    "ScreenYouHaveJustWin", "ScreenPartReward",        "ScreenEpisodeReward", "ScreenTrackReward",
    "ScreenGameModeReward", "ScreenBoostFeatReward",   "ScreenPaintJobReward", "ScreenSpecialQuadReward",
    "ScreenQuadReward",     "ScreenQuadClassReward",   "ScreenDriverReward",  "ScreenCongratulations",
    "ScreenLevelUpReward"};
// The element of each group whose timeline reports the frames its sounds hang on.
constexpr const char* kAnimatedNames[AwardPopupDialog::kGroupCount] = {
    "T_YouHaveJustWin", "I_Logo1", "I_MapIcon", "I_MapIcon_1", "I_Icon", "I_Icon", "I_Icon1",
    "I_Icon",           "I_Icon",  "I_Class",   "I_Icon",      "I_Backgrounds", "T_Level"};

using EGroup = AwardPopupDialog::EGroup;
// The groups moved down into the window when a kind is shown.
constexpr EGroup kPlacedGroups[] = {AwardPopupDialog::kPartReward,       AwardPopupDialog::kEpisodeReward,
                                    AwardPopupDialog::kTrackReward,      AwardPopupDialog::kGameModeReward,
                                    AwardPopupDialog::kBoostFeatReward,  AwardPopupDialog::kPaintJobReward,
                                    AwardPopupDialog::kQuadReward,       AwardPopupDialog::kQuadClassReward,
                                    AwardPopupDialog::kLevelUpReward};
// Without these the layout is not the pop-up's, and its pictures stay.
constexpr EGroup kMainGroups[] = {AwardPopupDialog::kYouHaveJustWin,  AwardPopupDialog::kPartReward,
                                  AwardPopupDialog::kEpisodeReward,   AwardPopupDialog::kGameModeReward,
                                  AwardPopupDialog::kBoostFeatReward, AwardPopupDialog::kPaintJobReward,
                                  AwardPopupDialog::kQuadReward};

// Without the tools service the key itself becomes the text, with its '&' marks still in it.
std::wstring Translate(const std::string& key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key.c_str()).c_str()) : fs::utf8::decode(key);
}

// The cast to unsigned char is required: tolower has undefined behaviour for negative values,
// which bytes above 127 have where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A null element or one that is not an image fails the cast and is ignored, so callers can pass
// the result of Child without testing it. ShowText works the same way for texts.
void SetPicture(IUIElement* element, const std::string& texture) {
  if (auto* image = dynamic_cast<IUIImage*>(element)) image->SetTexture(texture.c_str());
}

void ShowText(IUIElement* element, const std::wstring& text) {
  if (auto* shown = dynamic_cast<IUIText*>(element)) shown->SetTextExplicit(text.c_str());
}

void ShowIf(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

// "paintjob_6" is the sixth paint job, whose picture is number 05; -1 for
// an icon that names no number.
int PaintJobPicture(const std::string& icon) {
  static constexpr char kPrefix[] = "paintjob_";
  // sizeof counts the terminating zero, so the prefix length is sizeof minus one, here 9. A bare
  // "paintjob_" with no digits is turned down at this point.
  if (icon.rfind(kPrefix, 0) != 0 || icon.size() == sizeof(kPrefix) - 1) return -1;
  char* end = nullptr;
  const long number = std::strtol(icon.c_str() + sizeof(kPrefix) - 1, &end, 10);
  // Trailing characters reject the icon, so "paintjob_6b" gives -1. The range keeps the result
  // within 0 to 999, which also bounds the length of the texture name built from it in
  // PresentPaintJobs.
  if (!end || *end != '\0' || number < 1 || number > 1000) return -1;
  return static_cast<int>(number) - 1;
}

// The developer option wins over the controller: with gamepad input forced, the keyboard wording
// is not used even on a keyboard layout. With no controller the answer is false as well.
bool KeyboardInput() {
  return !g_DeveloperOptions.ForceGamepadInput && g_pGameInputController &&
         g_pGameInputController->UsesKeyboardLayout();
}

}  // namespace

AwardPopupDialog::AwardPopupDialog() {
  m_YesKey = kContinueKey;
  // The pop-up is opened with the one-button set, whose button is the OK one.
  m_OkKey = kContinueKey;
}

// ---- binding -------------------------------------------------------------------------------

IUIElement* AwardPopupDialog::Child(int group, const char* name) const {
  // Searches inside one group rather than the whole dialog because names such as "I_Icon" occur in
  // several groups. The group must be a valid EGroup index; a group the layout lacks gives null.
  IUIGroup* holder = m_aGroups[static_cast<size_t>(group)];
  return holder ? holder->FindElement(name, true) : nullptr;
}

void AwardPopupDialog::OnInit() {
  MenuYesNoDialog::OnInit();
  // The order is the order of presentation. ShowNextKind and MoreToCome search from the current
  // kind towards the end, so after kind 9 they consider 9, 8, 10, 11 and 12, but not 6 or 7.
  m_aFollowUpKinds = {6, 7, 9, 8, 10, 11, 12};
  m_pWindow = dynamic_cast<IUIGroup*>(FindElement("DialogWindow", true));
  if (m_pWindow) {
    m_pTitle3 = dynamic_cast<IUIText*>(m_pWindow->FindElement("T_TextTitle_3", true));
    m_pList = dynamic_cast<UIListBox*>(m_pWindow->FindElement("L_List", true));
    m_pTitle4 = dynamic_cast<IUIText*>(m_pWindow->FindElement("T_TextTitle_4", true));
    m_pIcon = dynamic_cast<IUIImage*>(m_pWindow->FindElement("I_Icon", true));
    m_pSubtitleBackground = dynamic_cast<IUIImage*>(m_pWindow->FindElement("I_BackgroundSubtitle", true));
  }
  m_pInfoText = dynamic_cast<IUIText*>(FindElement("T_InfoCommon", true));
  for (int group = 0; group < kGroupCount; ++group) {
    // The group has to be stored before Child is called on the next line, since Child looks it up
    // in this array.
    m_aGroups[static_cast<size_t>(group)] = dynamic_cast<IUIGroup*>(FindElement(kGroupNames[group], true));
    IUIElement* animated = Child(group, kAnimatedNames[group]);
    m_aAnimated[static_cast<size_t>(group)] = animated;
    // Their sound frames come to the dialog, which plays the sounds.
    if (animated) animated->SetAnimationSupervisor(this);
  }
  if (m_pList) m_pList->FitCapacityToTemplate("AwardPopupEpisode");
  m_pYouHaveJustWinText = dynamic_cast<IUIText*>(Child(kYouHaveJustWin, "T_YouHaveJustWin"));
  if (m_pYouHaveJustWinText) m_pYouHaveJustWinText->SetAnimationSupervisor(this);
  // Filled by position, so the names must stay in the order of the fields of SFrameIds; swapping
  // two would attach sounds to the wrong frames.
  m_Frames = SFrameIds{GetNFIdByName("TransInAnim"),    GetNFIdByName("EndTransInAnim"),
                       GetNFIdByName("Episode_ElitePic"), GetNFIdByName("Episode_Map"),
                       GetNFIdByName("Quad_Icon"),        GetNFIdByName("BoostFeat_Icon"),
                       GetNFIdByName("BoostFeat_Right"),  GetNFIdByName("BoostFeat_Skill"),
                       GetNFIdByName("DriverIcon"),       GetNFIdByName("PainjobIcon"),
                       GetNFIdByName("LevelUpInfo"),      GetNFIdByName("QuadClassInfo")};
  ReadFeatEmblems();
}

// Builds the map from feat index to emblem texture that PresentBoostFeat reads. It walks the
// top-level "Feat" entries and takes the first "Emblem" child of each; a feat without one is
// skipped, and a later feat with the same index replaces the earlier one.
void AwardPopupDialog::ReadFeatEmblems() {
  const IAwardPopupSources* sources = AwardPopupSources();
  ScriptRef script = LoadScript(kFeatDescriptionsPath);
  for (ScriptRef feat = script; feat; feat = feat.Next()) {
    if (strcasecmp(feat.Get()->name, "Feat") != 0) continue;
    ScriptRef emblem = feat.Child();
    while (emblem && !emblem.IsKeyword("Emblem")) emblem = emblem.Next();
    if (!emblem) continue;
    const std::string name = feat.GetString(0).c_str();
    // PresentBoostFeat derives its lookup key in the same way, including the fallback number, and
    // the two must stay in step. The source has to be installed before OnInit for the feats to get
    // their own indices.
    const int index = sources ? sources->GetBoostFeatByName(name) : 22;
    m_FeatEmblems[index] = emblem.GetString(0).c_str();
  }
  script.Release();
}

void AwardPopupDialog::GetResourcesUsed(std::vector<std::string>& list) const { list.emplace_back(kResourceFile); }

// ---- showing and hiding ---------------------------------------------------------------------

void AwardPopupDialog::Show(void* data) {
  MenuYesNoDialog::Show(data);
  for (int group = 0; group < kGroupCount; ++group) {
    // The congratulations group keeps its visibility here; ShowAward hides it once a kind other
    // than 0 is presented.
    if (group != kCongratulations) ShowIf(m_aGroups[static_cast<size_t>(group)], false);
  }
  m_fShownTime = 0.0f;
  m_fNextKindTimer = 0.0f;
  // -1 means that no press has shown all follow-ups at once yet. OnPostUpdate advances the value
  // only when it differs from -1, and OnYes sets it to 0.
  m_fSinceShowAll = -1.0f;
  if (m_pInfoText) m_pInfoText->SetTextExplicit(L"");
  // Stays -1 until ShowAward takes the award group from the first record. This is the group that
  // filters awards in the source, not an index into the layout's groups.
  m_nGroup = -1;
  m_nShown = 0;
}

void AwardPopupDialog::ClearPictures() {
  for (const char* name : {"I_Icon", "I_IconSkill"}) SetPicture(Child(kBoostFeatReward, name), "");
  for (EGroup group : {kGameModeReward, kPaintJobReward, kQuadReward, kSpecialQuadReward, kDriverReward}) {
    SetPicture(Child(group, "I_Icon"), "");
  }
  for (int k = 1; k <= 3; ++k) {
    SetPicture(Child(kPartReward, ("I_Icon" + std::to_string(k)).c_str()), "");
    SetPicture(Child(kPartReward, ("I_Logo" + std::to_string(k)).c_str()), "");
  }
  SetPicture(Child(kQuadReward, "I_Class"), "");
  SetPicture(Child(kQuadClassReward, "I_ClassIcon"), "");
  for (int k = 1; k <= kPaintJobSlots; ++k) SetPicture(Child(kPaintJobReward, ("I_Icon" + std::to_string(k)).c_str()), "");
  for (const char* name : {"I_MapIcon", "I_OffRoadElitePicture", "I_MapPicture"}) {
    SetPicture(Child(kEpisodeReward, name), "");
  }
  for (const char* name : {"I_MapIcon_1", "I_MapIcon_2"}) SetPicture(Child(kTrackReward, name), "");
}

void AwardPopupDialog::HideScreen(bool immediate) {
  // Pictures are emptied only if all the main groups were bound, and before the base class hides
  // the screen.
  const bool ours = std::all_of(std::begin(kMainGroups), std::end(kMainGroups),
                                [this](EGroup group) { return m_aGroups[static_cast<size_t>(group)] != nullptr; });
  if (ours) ClearPictures();
  MenuYesNoDialog::HideScreen(immediate);
}

// Makes a group visible and starts its entry, or puts it at the end of the entry when several
// kinds are shown in one go. A group missing from the layout is skipped, while a missing animated
// element still lets the group itself appear.
void AwardPopupDialog::PlayEntry(int group, bool skipAnimation) {
  IUIGroup* holder = m_aGroups[static_cast<size_t>(group)];
  if (!holder) return;
  holder->SetVisible(true);
  const int frame = skipAnimation ? m_Frames.endTransInAnim : m_Frames.transInAnim;
  holder->JumpToNamedFrame(frame, 0.0);
  // The group's pictures animate on their own timelines: the one that
  // carries the sound frames runs its entry with the group, or stands at
  // its end when the entry is skipped.
  IUIElement* animated = m_aAnimated[static_cast<size_t>(group)];
  if (!animated) return;
  if (!skipAnimation) {
    animated->JumpToTime(0.0);
  } else if (animated->JumpToNamedFrame(m_Frames.endTransInAnim, 0.0) < 0.0) {
    animated->StopAnimation();
  }
}

void AwardPopupDialog::PlaceGroup(IUIElement* group, float x, float yOffset) const {
  if (!group || !m_pWindow) return;
  // With a window 600 high and a group 350 high, 250 are free and the group starts at 0.4 * 250 =
  // 100; a yOffset of -15 moves it to 85. A group taller than the window gets a negative position
  // before the offset.
  const float y = kGroupDrop * (m_pWindow->GetHeight() - group->GetHeight());
  group->SetRelativePos(vec3(x, y + yOffset, 0.0f));
}

// Chooses the info line for kinds marked kInfoOwn. A first award with nothing after it gets the
// kind's own text, and a first award with more waiting gets the general new-content text. From the
// second award on MoreToCome is true and m_nShown is above 1, so the line already there stays.
void AwardPopupDialog::SetInfoText(const char* key) {
  if (!m_pInfoText) return;
  if (!MoreToCome()) {
    m_pInfoText->SetText(key);
  } else if (m_nShown == 1) {
    m_pInfoText->SetText(kNewContentKey);
  }
}

// ---- the kinds ------------------------------------------------------------------------------

// How each kind is presented: its group, what fills it, and its info line
// (kept, the kind's own while nothing else is to come, always its own, or
// emptied). Kinds not listed show nothing and still count.
struct AwardPopupDialog::SPresentation {
  int kind;
  EGroup group;
  // Called with at least one record, since ShowAward returns early on an empty list; the fill
  // methods rely on this when they read front() or back(). The kind is passed along because some
  // of them serve two kinds.
  void (AwardPopupDialog::*fill)(const std::vector<MenuAward>&, int);
  EInfo info;
  // Read only for kInfoAlways and kInfoOwn, so rows with kInfoEmpty or kInfoKept may leave it
  // null.
  const char* infoKey;
  // Played as soon as the entry starts. Rows with null start no sound here; where such a kind has
  // one, OnNamedFrame plays it at a frame of the animation.
  const char* sound;
};

// Returns the table row for a kind, or null for a kind without one, such as 3. Kinds are unique in
// the table, so the order of its rows does not matter. To add a kind that can follow another, it
// must also be put into m_aFollowUpKinds.
const AwardPopupDialog::SPresentation* AwardPopupDialog::FindPresentation(int kind) {
  static constexpr const char* kEventSound = "new_event_unlocked_menu.wav";
  static const SPresentation kPresentations[] = {
      {0, kCongratulations, &AwardPopupDialog::PresentCongratulations, kInfoEmpty, nullptr, nullptr},
      {1, kEpisodeReward, &AwardPopupDialog::PresentEpisode, kInfoAlways, "&MenuAward_InfoEpisode&", kEventSound},
      {2, kEpisodeReward, &AwardPopupDialog::PresentEpisode, kInfoAlways, "&MenuAward_InfoEpisodeDLC&", kEventSound},
      {4, kTrackReward, &AwardPopupDialog::PresentTrack, kInfoAlways, "&MenuAward_InfoEpisode&", kEventSound},
      {5, kTrackReward, &AwardPopupDialog::PresentTrack, kInfoAlways, "&MenuAward_InfoEpisodeDLC&", kEventSound},
      {6, kLevelUpReward, &AwardPopupDialog::PresentLevelUp, kInfoOwn, "&MenuAward_InfoLevelUp&", nullptr},
      {7, kSpecialQuadReward, &AwardPopupDialog::PresentQuad, kInfoOwn, "&MenuAward_InfoChallengeAtv&", nullptr},
      {9, kSpecialQuadReward, &AwardPopupDialog::PresentQuad, kInfoOwn, "&MenuAward_InfoChallengeAtv&", nullptr},
      {8, kQuadReward, &AwardPopupDialog::PresentNewQuad, kInfoOwn, "&MenuAward_InfoAtv&", nullptr},
      {10, kQuadClassReward, &AwardPopupDialog::PresentQuadClass, kInfoOwn, "&MenuAward_InfoAtvClass&", nullptr},
      {11, kPaintJobReward, &AwardPopupDialog::PresentPaintJobs, kInfoOwn, "&MenuAward_InfoPaintJob&", nullptr},
      {12, kDriverReward, &AwardPopupDialog::PresentDriver, kInfoOwn, "&MenuAward_InfoDriver&", nullptr},
      {13, kPartReward, &AwardPopupDialog::PresentParts, kInfoKept, nullptr, nullptr},
      {14, kGameModeReward, &AwardPopupDialog::PresentGameMode, kInfoKept, nullptr, nullptr},
      {17, kBoostFeatReward, &AwardPopupDialog::PresentBoostFeat, kInfoKept, nullptr, nullptr},
      {18, kBoostFeatReward, &AwardPopupDialog::PresentBoostFeat, kInfoKept, nullptr, nullptr},
  };
  for (const SPresentation& presentation : kPresentations) {
    if (presentation.kind == kind) return &presentation;
  }
  return nullptr;
}

// Presents one kind. It does not hide groups shown for earlier kinds, congratulations aside, so
// follow-ups join what is already visible until the next Show.
void AwardPopupDialog::ShowAward(const std::vector<MenuAward>& records, int kind, bool skipAnimation) {
  m_nKind = kind;
  // An empty list counts as no award: m_nShown and m_nGroup keep their values, and only the
  // just-won kind plays an entry.
  if (records.empty()) {
    if (kind == kJustWonKind) PlayEntry(kYouHaveJustWin, false);
    return;
  }
  // The special quad and driver groups are not in this list because their fill methods place them,
  // depending on whether more awards follow.
  for (EGroup group : kPlacedGroups) PlaceGroup(m_aGroups[static_cast<size_t>(group)], 0.0f, 0.0f);
  if (kind != 0) ShowIf(m_aGroups[kCongratulations], false);
  // The count and the award group must be up to date before the fill method and SetInfoText run,
  // because both can call MoreToCome, which reads them.
  ++m_nShown;
  m_nGroup = records.front().group;
  const SPresentation* presentation = FindPresentation(kind);
  // A new quad needs its own group; the others fill what they find.
  if (!presentation || (kind == 8 && !m_aGroups[kQuadReward])) return;
  (this->*presentation->fill)(records, kind);
  PlayEntry(presentation->group, skipAnimation);
  if (presentation->sound) PlayMenuSound(presentation->sound);
  if (!m_pInfoText) return;
  switch (presentation->info) {
    case kInfoEmpty: m_pInfoText->SetTextExplicit(L""); break;
    case kInfoAlways: m_pInfoText->SetText(presentation->infoKey); break;
    case kInfoOwn: SetInfoText(presentation->infoKey); break;
    case kInfoKept: break;
  }
}

void AwardPopupDialog::PresentLevelUp(const std::vector<MenuAward>& records, int) {
  // The last record is the one shown: with three records, the title of the third appears.
  ShowText(Child(kLevelUpReward, "T_LevelInfo"), records.back().title);
}

void AwardPopupDialog::PresentNewQuad(const std::vector<MenuAward>& records, int) {
  SetPicture(Child(kQuadReward, "I_Icon"), records.front().icon);
  // The name text is emptied, so a new quad is presented by its picture alone.
  ShowText(Child(kQuadReward, "T_Quad"), L"");
}

void AwardPopupDialog::PresentQuadClass(const std::vector<MenuAward>& records, int) {
  const IAwardPopupSources* sources = AwardPopupSources();
  // The source gives a text key rather than finished text, hence SetText below instead of
  // SetTextExplicit. Without a source the key is empty.
  const std::string key = sources ? sources->GetVehicleClassKey(records.back().name) : std::string();
  if (auto* text = dynamic_cast<IUIText*>(Child(kQuadClassReward, "I_Class"))) text->SetText(key.c_str());
}

void AwardPopupDialog::PresentGameMode(const std::vector<MenuAward>& records, int) {
  SetPicture(Child(kGameModeReward, "I_Icon"), kRewardIconPrefix + records.front().name);
  ShowText(Child(kGameModeReward, "T_GameMode"), records.front().title);
}

void AwardPopupDialog::PresentCongratulations(const std::vector<MenuAward>& records, int) {
  IUIElement* backgrounds = Child(kCongratulations, "I_Backgrounds");
  if (!backgrounds) return;
  // Lowercased so that a record named "Gold" matches "gold" and shows "back_gold" while hiding the
  // other three. A name that matches none of the words hides all four backgrounds.
  const std::string medal = Lower(records.front().name);
  for (const char* word : {"bronze", "gold", "silver", "dlc"}) {
    ShowIf(backgrounds->FindElement((std::string("back_") + word).c_str(), true), medal == word);
  }
}

void AwardPopupDialog::PresentEpisode(const std::vector<MenuAward>& records, int) {
  const MenuAward& first = records.front();
  SetPicture(Child(kEpisodeReward, "I_MapIcon"), first.icon);
  SetPicture(Child(kEpisodeReward, "I_MapPicture"), first.icon + "_screen");
  IUIElement* elite = Child(kEpisodeReward, "I_OffRoadElitePicture");
  const IAwardPopupSources* sources = AwardPopupSources();
  if (!elite || !sources) return;
  const int found = sources->FindTournament(fs::utf8::encode(first.title));
  const int special = sources->FindChallengeTournament();
  // Only a position from 1 up to one below the event count selects an elite picture. With 5
  // events, positions 1 to 4 select events 0 to 3; any other result leaves the picture as it is.
  if (special < 0 || found <= 0 || found >= sources->GetEventCount(special)) return;
  // The event name is turned into a texture name: "Mud Hill" becomes "mud_hill" and the texture
  // "challenge_mud_hill".
  std::string picture = Lower(sources->GetEventName(special, found - 1));
  std::replace(picture.begin(), picture.end(), ' ', '_');
  SetPicture(elite, "challenge_" + picture);
}

void AwardPopupDialog::PresentTrack(const std::vector<MenuAward>& records, int kind) {
  const IAwardPopupSources* sources = AwardPopupSources();
  if (!m_aGroups[kTrackReward] || !sources || !sources->HasTournaments()) return;
  // All three icons are emptied first, because the two layouts below use different ones and an
  // icon from an earlier award would otherwise stay beside the new one.
  for (const char* name : {"I_MapIcon_0", "I_MapIcon_1", "I_MapIcon_2"}) SetPicture(Child(kTrackReward, name), "");
  IUIElement* eliteIcon = FindElement("I_OffRoadEliteIcon", true);
  // A single record of kind 5 uses "I_MapIcon_0" and hides the elite icon. Other cases fill
  // "I_MapIcon_1" and "I_MapIcon_2" in record order, so a single record of kind 4 goes to
  // "I_MapIcon_1" and a third record is not shown.
  if (kind == 5 && records.size() == 1) {
    ShowIf(eliteIcon, false);
    SetPicture(Child(kTrackReward, "I_MapIcon_0"), records.front().icon);
    return;
  }
  const size_t shown = std::min<size_t>(records.size(), 2);
  for (size_t k = 0; k < shown; ++k) {
    SetPicture(Child(kTrackReward, ("I_MapIcon_" + std::to_string(k + 1)).c_str()), records[k].icon);
  }
  ShowIf(eliteIcon, true);
}

void AwardPopupDialog::PresentQuad(const std::vector<MenuAward>& records, int kind) {
  IUIGroup* group = m_aGroups[kSpecialQuadReward];
  // The group is shifted left and up only when it stands alone. MoreToCome is also true for a
  // second or later award, so such an award uses the unshifted place too.
  if (MoreToCome()) {
    PlaceGroup(group, 0.0f, 0.0f);
  } else {
    PlaceGroup(group, -45.0f, -15.0f);
  }
  ShowIf(Child(kSpecialQuadReward, "I_IconChallenge"), kind == 7);
  SetPicture(Child(kSpecialQuadReward, "I_Icon"), records.front().icon);
  ShowText(Child(kSpecialQuadReward, "T_Quad"), UpperCase(records.front().title));
}

void AwardPopupDialog::PresentDriver(const std::vector<MenuAward>& records, int) {
  // Same rule as in PresentQuad: the group is moved 175 to the left only if this is the first
  // award and no other follows.
  PlaceGroup(m_aGroups[kDriverReward], MoreToCome() ? 0.0f : -175.0f, 0.0f);
  SetPicture(Child(kDriverReward, "I_Icon"), kRewardIconPrefix + records.front().name);
}

void AwardPopupDialog::PresentPaintJobs(const std::vector<MenuAward>& records, int) {
  size_t slot = 0;
  for (int k = 1; k <= kPaintJobSlots; ++k) {
    IUIElement* element = Child(kPaintJobReward, ("I_Icon" + std::to_string(k)).c_str());
    if (!element) continue;
    const int picture = slot < records.size() ? PaintJobPicture(records[slot].icon) : -1;
    // Counts only elements that exist, so a missing element uses up no record: without "I_Icon1",
    // the first record goes to "I_Icon2". Records beyond the available elements are not shown.
    ++slot;
    // An icon that names no paint job shows nothing rather than a wrong picture.
    if (picture < 0) {
      element->SetVisible(false);
      continue;
    }
    char texture[48];
    // The number is padded to two digits: "paintjob_6" gives picture 5 and the texture
    // "icon_rewards_paintjob05".
    std::snprintf(texture, sizeof(texture), "icon_rewards_paintjob%02d", picture);
    SetPicture(element, texture);
    element->SetVisible(true);
  }
}

void AwardPopupDialog::PresentParts(const std::vector<MenuAward>& records, int) {
  const IAwardPopupSources* sources = AwardPopupSources();
  for (size_t k = 0; k < 3; ++k) {
    IUIElement* icon = Child(kPartReward, ("I_Icon" + std::to_string(k + 1)).c_str());
    IUIElement* logo = Child(kPartReward, ("I_Logo" + std::to_string(k + 1)).c_str());
    std::string picture;
    std::string kindName;
    // The tests run from left to right, so a record is read only if it exists and the source is
    // asked only if there is one. A slot without a part has both its pictures emptied.
    const bool found = k < records.size() && sources &&
                       sources->FindPart(fs::utf8::encode(records[k].title), picture, kindName);
    SetPicture(logo, found ? picture : std::string());
    SetPicture(icon, found ? kRewardIconPrefix + kindName : std::string());
  }
}

// Serves two kinds in one group: 18 presents a skill, the other a stunt. The elements of both
// share the group, so each call shows one set and hides the other, which undoes what an earlier
// award left visible.
void AwardPopupDialog::PresentBoostFeat(const std::vector<MenuAward>& records, int kind) {
  const bool skill = kind == 18;
  if (auto* title = dynamic_cast<IUIText*>(Child(kBoostFeatReward, "T_NewStuntUnlocked"))) {
    title->SetText(skill ? "&MenuAward_NewSkillUnlocked&" : "&MenuAward_NewStuntUnlocked&");
  }
  for (const char* name : {"I_Icon", "T_BoostFeat", "T_NewSkillUnlockedInfo", "I_Boostfeat_Bg"}) {
    ShowIf(Child(kBoostFeatReward, name), !skill);
  }
  for (const char* name : {"I_IconSkill", "T_Skill", "I_IconSkillBg"}) ShowIf(Child(kBoostFeatReward, name), skill);
  if (records.empty()) return;
  const MenuAward& first = records.front();
  if (skill) {
    SetPicture(Child(kBoostFeatReward, "I_IconSkill"), Lower(kRewardIconPrefix + first.icon));
    ShowText(Child(kBoostFeatReward, "T_Skill"), Translate("&Skill_2_" + first.icon + "&"));
    return;
  }
  std::wstring info = Translate("&MenuAward_BoostInfo_" + first.icon + "&");
  if (KeyboardInput()) {
    const std::wstring pc = Translate("&MenuAward_BoostInfo_" + first.icon + "_PC&");
    // The keyboard text replaces the general one only if it contains no '&'. A key that came back
    // untranslated still has its '&' marks, so a feat without a "_PC" text keeps the general
    // wording.
    if (pc.find(L'&') == std::wstring::npos) info = pc;
  }
  ShowText(Child(kBoostFeatReward, "T_NewSkillUnlockedInfo"), ExpandKeyPlaceholders(info, false));
  const IAwardPopupSources* sources = AwardPopupSources();
  const auto emblem = m_FeatEmblems.find(sources ? sources->GetBoostFeatByName(first.icon) : 22);
  SetPicture(Child(kBoostFeatReward, "I_Icon"), emblem != m_FeatEmblems.end() ? emblem->second : std::string());
  auto* title = dynamic_cast<IUIText*>(Child(kBoostFeatReward, "T_BoostFeat"));
  if (!title) return;
  title->SetTextExplicit(UpperCase(first.title).c_str());
  // The scale is reset before measuring; otherwise the reduction made for an earlier, longer title
  // would distort the measured width.
  title->SetTextScale(1.0f);
  float width = 0.0f;
  float height = 0.0f;
  title->GetTextExtentReal(width, height);
  // A title measured at 500 in an element 400 wide gets the scale 0.8 * 400 / 500 = 0.64 and ends
  // up about 320 wide. A title that fits keeps the scale 1.
  if (width > title->GetWidth() && width > 0.0f) title->SetTextScale(kFeatTitleShare * title->GetWidth() / width);
}

// ---- the follow-ups -------------------------------------------------------------------------

bool AwardPopupDialog::IsFollowUpKind(int kind) const {
  return std::find(m_aFollowUpKinds.begin(), m_aFollowUpKinds.end(), kind) != m_aFollowUpKinds.end();
}

// Presents the next waiting kind and tells whether it did. It returns false without a source, or
// when the current kind is not a follow-up kind, as with an episode award.
bool AwardPopupDialog::ShowNextKind(bool skipAnimation) {
  IAwardPopupSources* sources = AwardPopupSources();
  const auto from = std::find(m_aFollowUpKinds.begin(), m_aFollowUpKinds.end(), m_nKind);
  if (!sources || from == m_aFollowUpKinds.end()) return false;
  // The search begins at the current kind itself, so further awards of the same kind come before
  // those of later kinds.
  for (auto kind = from; kind != m_aFollowUpKinds.end(); ++kind) {
    if (sources->HasAwards(*kind, m_nGroup) <= 0) continue;
    const std::vector<MenuAward> records = sources->TakeAwards(*kind, 666, std::string(), m_nGroup);
    // Reported awards that yield no records end the search, which also ends the loop in OnYes.
    if (records.empty()) return false;
    ShowAward(records, *kind, skipAnimation);
    return true;
  }
  return false;
}

bool AwardPopupDialog::HasFollowUps() {
  IAwardPopupSources* sources = AwardPopupSources();
  return sources && std::any_of(m_aFollowUpKinds.begin(), m_aFollowUpKinds.end(),
                                [&](int kind) { return sources->HasAwards(kind, m_nGroup) > 0; });
}

// Tells whether the current award is part of a series: either the source still holds awards from
// the current kind onwards, or more than one has been shown since Show. A kind outside the
// follow-up list is never part of a series, whatever the count.
bool AwardPopupDialog::MoreToCome() {
  const auto from = std::find(m_aFollowUpKinds.begin(), m_aFollowUpKinds.end(), m_nKind);
  if (from == m_aFollowUpKinds.end()) return false;
  if (IAwardPopupSources* sources = AwardPopupSources()) {
    for (auto kind = from; kind != m_aFollowUpKinds.end(); ++kind) {
      if (sources->HasAwards(*kind, m_nGroup) > 0) return true;
    }
  }
  return m_nShown > 1;
}

// ---- time and answers -----------------------------------------------------------------------

void AwardPopupDialog::OnPostUpdate() {
  const float step = GetTimeDelta();
  const float shownBefore = m_fShownTime;
  m_fShownTime += step;
  // Without buttons the dialog answers itself. Comparing the time before and after the step makes
  // this fire once, in the update that crosses the limit: with a limit of 5, a step from 4.9 to
  // 5.1 fires and the next one does not.
  if (m_fShownTime >= 0.0f && m_nButtons == kNoButtons && shownBefore < kAutoContinueSeconds &&
      m_fShownTime >= kAutoContinueSeconds) {
    OnYes();
  }
  // The timer runs only while the dialog is fully opaque, so time spent fading does not count
  // towards the next kind.
  if (GetOpacity() == 1.0f && m_fNextKindTimer >= 0.0f) {
    const float before = m_fNextKindTimer;
    m_fNextKindTimer += step;
    if (before < kNextKindSeconds && m_fNextKindTimer >= kNextKindSeconds) {
      // Reset before the next kind is shown, so each one gets a full interval. If nothing is
      // waiting, the timer simply starts over.
      m_fNextKindTimer = 0.0f;
      ShowNextKind(false);
    }
  }
  if (m_fSinceShowAll != -1.0f) m_fSinceShowAll += step;
  MenuYesNoDialog::OnPostUpdate();
}

void AwardPopupDialog::OnYes() {
  // The answer restarts the interval, so the timer does not bring up another kind right after the
  // press.
  m_fNextKindTimer = 0.0f;
  const bool showsAll = m_nKind == 6 || m_nKind == 7 || m_nKind == 8 || m_nKind == 10 || m_nKind == 11 ||
                        m_nKind == 12;
  // A press while follow-ups wait shows them together, with their entries skipped, and keeps the
  // dialog open. The loop depends on the source no longer reporting awards that were taken;
  // otherwise it would not end. Each kind shown sets the time since then back to 0.
  if (showsAll && HasFollowUps()) {
    while (ShowNextKind(true)) m_fSinceShowAll = 0.0f;
    return;
  }
  // A press right after everything was shown at once is the same press
  // repeated, not the answer.
  if (m_fSinceShowAll != -1.0f && m_fSinceShowAll < kNextKindSeconds) return;
  // The base class gets the answer only when no further kind could be shown.
  if (!ShowNextKind(false)) MenuYesNoDialog::OnYes();
}

void AwardPopupDialog::PlayMenuSound(const char* sound) { SoundPlaySound2D(this, sound, false, 1.0f, kMenuSfxGroup, 0); }

void AwardPopupDialog::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  if (IsVisible()) {
    // Frame ids are shared between groups, the map frame by episodes and tracks and the quad icon
    // frame by both quad groups. Several groups can also be visible together, so a sound needs the
    // group to be visible and the timeline to be that group's own animated element.
    const auto shows = [this, timeline](int group) {
      IUIGroup* holder = m_aGroups[static_cast<size_t>(group)];
      return holder && holder->IsVisible() && timeline == m_aAnimated[static_cast<size_t>(group)];
    };
    if (timeline == m_pYouHaveJustWinText && frame == m_Frames.transInAnim) PlayMenuSound("menu_up_01.wav");
    if (shows(kEpisodeReward) && (frame == m_Frames.elitePic || frame == m_Frames.map)) PlayMenuSound("menu_up_01.wav");
    if (shows(kTrackReward) && frame == m_Frames.map) PlayMenuSound("menu_up_01.wav");
    if (shows(kQuadReward) && frame == m_Frames.quadIcon) {
      PlayMenuSound("new_challenge_atv_menu.wav");
    } else if (shows(kSpecialQuadReward) && frame == m_Frames.quadIcon) {
      PlayMenuSound("new_challenge_atv_menu.wav");
    }
    if (shows(kBoostFeatReward)) {
      // The icon frame has a sound for both kinds, but the two later frames sound only for kind
      // 17, so a stunt gets a sequence of three and a skill just one.
      if (frame == m_Frames.featIcon) {
        PlayMenuSound(m_nKind == 18 ? "new_skill_unlocked_menu.wav" : "whoosh_left_menu.wav");
      } else if (frame == m_Frames.featRight && m_nKind == 17) {
        PlayMenuSound("whoosh_right_menu.wav");
      } else if (frame == m_Frames.featSkill && m_nKind == 17) {
        PlayMenuSound("new_stunt_unlocked_menu.wav");
      }
    }
    if (shows(kDriverReward) && frame == m_Frames.driverIcon) PlayMenuSound("new_suit_driver_unlocked_menu.wav");
    if (shows(kPaintJobReward) && frame == m_Frames.paintJobIcon) PlayMenuSound("new_paint_unlocked_menu.wav");
    if (shows(kLevelUpReward) && frame == m_Frames.levelUpInfo) PlayMenuSound("new_level_reached_menu.wav");
    if (shows(kQuadClassReward) && frame == m_Frames.quadClassInfo) PlayMenuSound("new_atv_class_unlocked_menu.wav");
  }
  // Recorded and passed to the base class even when the dialog is hidden; visibility only decides
  // about the sounds.
  m_nLastNamedFrame = frame;
  MenuYesNoDialog::OnNamedFrame(frame, timeline);
}
