// The tournament browser's picking of a network game's races: events are
// added and removed, marked, counted, kept in the profile, and finally
// handed over, shuffled, as the hosted game's map list before the
// create-game screen opens.

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/Random.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/ProfileBlobStream.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

// Keeps one process-wide list of picked tournament events, shared by every instance of the menu,
// and turns the part that belongs to the current group into the hosted game's maps. The entries
// are plain pointers to events that the tournaments hold in m_Events, so the list owns nothing and
// must not outlive them. Toggling and clearing edit the list, then refresh the count, icons and
// buttons. Confirming shuffles it, builds the level descriptions and opens the create-game screen.
// Saving and loading share one serializer, which stores each event's place instead of its pointer.
std::vector<TournamentEvent*> KelvoTournamentMenu::s_PickedRaces;

namespace {

constexpr int kPickingSwitchMode = 17;

KelvoMenu* PickingModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

// ---- the list ----

int KelvoTournamentMenu::FindPickedRace(const TournamentEvent* event) {
  const auto found = std::find(s_PickedRaces.begin(), s_PickedRaces.end(), event);
  return found == s_PickedRaces.end() ? -1 : static_cast<int>(found - s_PickedRaces.begin());
}

// Does not look for duplicates: TogglePickedEvent tests first, while loading appends whatever
// places the blob names.
void KelvoTournamentMenu::AppendPickedRace(TournamentEvent* event) { s_PickedRaces.push_back(event); }

// The last entry fills the gap, so removal does not keep the order, and i stays put to test the
// entry moved in. Removing A from A, B, A first puts the last A in slot 0, then B, and leaves just
// B.
void KelvoTournamentMenu::RemovePickedRace(const TournamentEvent* event) {
  for (size_t i = 0; i < s_PickedRaces.size();) {
    if (s_PickedRaces[i] != event) {
      ++i;
      continue;
    }
    s_PickedRaces[i] = s_PickedRaces.back();
    s_PickedRaces.pop_back();
  }
}

// Groups are compared by address. Without a manager the answer is false, so counting then gives 0
// and clearing removes nothing.
bool KelvoTournamentMenu::IsInCurrentList(const TournamentEvent* event) const {
  return event && event->m_Tournament && m_pManager && event->m_Tournament->m_Group == m_pManager->GetCurrentGroup();
}

// ---- the buttons ----

void KelvoTournamentMenu::TogglePickedEvent() {
  TournamentEvent* event = GetFocusedEvent();
  if (event) {
    if (IsEventPicked(event)) {
      RemovePickedRace(event);
    } else {
      AppendPickedRace(event);
    }
  }
  UpdatePickedRacesCount();
  FillEventIcons();
  UpdateButtons();
}

void KelvoTournamentMenu::ClearPickedRaces() {
  // Only picks of the current group go; those made in another group stay in the shared list.
  s_PickedRaces.erase(std::remove_if(s_PickedRaces.begin(), s_PickedRaces.end(),
                                     [this](const TournamentEvent* event) { return IsInCurrentList(event); }),
                      s_PickedRaces.end());
  UpdatePickedRacesCount();
  UpdateEpisodeCards(true, false);
  ArrangeCardDepth(3);
  FillEventIcons();
  UpdateButtons();
}

int KelvoTournamentMenu::CountPickedInList() const {
  return static_cast<int>(std::count_if(s_PickedRaces.begin(), s_PickedRaces.end(),
                                        [this](const TournamentEvent* event) { return IsInCurrentList(event); }));
}

bool KelvoTournamentMenu::IsFocusPicked() const {
  if (m_nView == kViewEventsSliding || m_nView == kViewEvents) return IsEventPicked(GetFocusedEvent());
  const Tournament* selected = GetSelectedTournament();
  // No selection counts as picked, and so does a tournament without events, because all_of is true
  // for an empty range.
  if (!selected) return true;
  return std::all_of(selected->m_Events.begin(), selected->m_Events.end(),
                     [](const std::unique_ptr<TournamentEvent>& event) { return IsEventPicked(event.get()); });
}

void KelvoTournamentMenu::UpdatePickedRacesCount() {
  if (!m_pPickedRacesGroup) return;
  m_pPickedRacesGroup->SetVisible(IsMultiplayerPicking());
  if (auto* text = dynamic_cast<IUIText*>(m_pPickedRacesGroup->FindElement("T_PickedRacesNo", true))) {
    const std::string count = std::to_string(CountPickedInList());
    // Widening char by char is enough here, since a count holds only ASCII digits.
    text->SetTextExplicit(std::wstring(count.begin(), count.end()).c_str());
  }
}

void KelvoTournamentMenu::ConfirmPickedRaces() {
  // The maps go to the profile before the screen is looked up, so they are in place when it opens;
  // if it is not found, they stay stored.
  SubmitPickedMaps();
  const bool online = m_nMode == kModeOnlinePicking;
  KelvoMenu* module = PickingModule();
  const int id = module ? module->GetUIScreenIdByScriptName(online ? "MenuMplCreateGameKelvo" : "MenuLanCreateGameKelvo")
                        : -1;
  if (id < 0) return;
  SwitchToUIOwned(id, new UIDataBool(true), kPickingSwitchMode, false, true);
}

void KelvoTournamentMenu::SubmitPickedMaps() {
  if (!s_PickedRaces.empty()) ShufflePickedRaces(s_PickedRaces.size() - 1);
  if (!m_pManager) return;
  NetLevelList levels;
  for (TournamentEvent* event : s_PickedRaces) {
    if (!IsInCurrentList(event)) continue;
    // An event that yields no level content is left out, so the map list can be shorter than the
    // count shown.
    if (std::unique_ptr<NetLevelContent> level = m_pManager->CreateLevelContent(event)) levels.push_back(std::move(level));
  }
  // The selection keeps its own entries; the descriptions go with the list.
  if (MultiplayerGameTypeSettings* maps = ProfileMapSelection()) maps->SetSelectionFromLevels(levels);
}

void KelvoTournamentMenu::ShufflePickedRaces(size_t n) {
  n = std::min(n, s_PickedRaces.size());
  // Swaps each entry from the back with one drawn by RandomInt(i + 1). For n = 4, i runs 3, 2, 1;
  // for n of 0 or 1 it starts at 0 and nothing moves.
  for (size_t i = n > 1 ? n - 1 : 0; i >= 1; --i) {
    const auto j = static_cast<size_t>(RandomInt(static_cast<int32_t>(i + 1)));
    std::swap(s_PickedRaces[i], s_PickedRaces[j]);
  }
}

// ---- the profile ----

void KelvoTournamentMenu::SaveChosenMpMaps() {
  ProfileBlobStream stream(kChosenMpMapsBlob, true);
  SerializeChosenMpMaps(stream);
  stream.Close();
}

void KelvoTournamentMenu::LoadChosenMpMaps() {
  // Loading replaces the picks rather than adding to them.
  s_PickedRaces.clear();
  ProfileBlobStream stream(kChosenMpMapsBlob, false);
  SerializeChosenMpMaps(stream);
  // A blob shorter or longer than it announced restores nothing.
  if (stream.RanOut() || stream.GetPosition() != stream.GetSize()) s_PickedRaces.clear();
}

void KelvoTournamentMenu::SerializeChosenMpMaps(ProfileBlobStream& stream) {
  const TournamentManager* manager = GetTournamentManager();
  if (stream.IsWriting()) {
    stream.WriteByte(static_cast<int>(s_PickedRaces.size()));
    for (const TournamentEvent* event : s_PickedRaces) {
      const TournamentManager::EventPlace place = manager ? manager->LocateEvent(event) : TournamentManager::EventPlace{};
      if (place.group < 0 || place.tournament < 0 || place.event < 0) continue;
      stream.WriteByte(place.tournament);
      stream.WriteByte(place.event);
      stream.WriteByte(place.group);
    }
    return;
  }
  const int count = stream.ReadByte();
  for (int k = 0; k < count; ++k) {
    // All three bytes are read before any test, so a skipped entry does not shift the next one.
    // With 2 groups, an entry of 4, 1, 5 names group 5 and is dropped, and reading goes on at the
    // following entry. The order must match the writing branch: tournament, event, group.
    const int t = stream.ReadByte();
    const int e = stream.ReadByte();
    const int l = stream.ReadByte();
    if (stream.RanOut() || !manager || l >= manager->GetGroupCount()) continue;
    const TournamentGroup* list = manager->GetGroup(l);
    if (!list || t >= static_cast<int>(list->size())) continue;
    Tournament& tournament = *(*list)[static_cast<size_t>(t)];
    if (e >= static_cast<int>(tournament.m_Events.size())) continue;
    AppendPickedRace(tournament.m_Events[static_cast<size_t>(e)].get());
  }
}
