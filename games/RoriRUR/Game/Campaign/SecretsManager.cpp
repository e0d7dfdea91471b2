/*
 * Owns the list of secrets, marks them found and keeps the profile, the level's items and the
 * menus in step with it. The list comes from the secrets file, LoadProfileData then lays the
 * player's progress over it, and a collected item leads through OnItemCollected to MarkFound,
 * which records, saves and announces the find. Sorting changes the positions but not the Secret
 * objects, so pointers stay valid while an index holds only until the next Sort.
 */
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"

#include <strings.h>

#include <algorithm>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Campaign/NewSecretInfo.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleHints.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<SecretsManager> SecretsManager::s_RTTI("SecretsManager", SecretsManager::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

namespace {
constexpr const char* kNewSecretHint = "&Hint_NewSecretFound&";
constexpr float kNewSecretHintSeconds = 3.0f;
constexpr const char* kNewSecretSound = "WUQ2_SecretFound.ogg";
constexpr const char* kNewSecretScreen = "MenuNewSecret.xui";
// The find is announced like a menu cue, over the level's own sounds.
constexpr int kSecretSoundGroup = 3;

// The menus' preview of the secrets' texts, for the whole process.
bool g_SecretTextSwitch = false;
}  // namespace

void SecretsManager::LoadSecrets() {
  const std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(GetSecretsFileName());
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "Secret") != 0) continue;
    auto secret = std::make_unique<Secret>();
    secret->ReadFromScript(*keyword);
    // The first of two secrets with the same name or id wins, so a second call adds no duplicates.
    // Empty names do not match each other, but blocks without an ItemId share id 0, so one of them
    // at most is kept.
    if (FindByName(secret->m_Name) || FindById(secret->m_ItemId)) continue;
    m_Secrets.push_back(std::move(secret));
  }
}

// Hands the counters and all secrets to the profile values; SaveProfile calls this and then has
// the profile itself saved.
void SecretsManager::StoreProgress() {
  m_FoundChanged = m_NewFoundChanged = m_NewNotSeenChanged = false;
  if (g_pTools) {
    g_pTools->SetProfileValueInt(kNewFoundKey, m_NewFoundCount);
    g_pTools->SetProfileValueInt(kNewNotSeenKey, m_NewNotSeenCount);
  }
  for (const auto& secret : m_Secrets) secret->SaveToProfile();
}

void SecretsManager::LoadProfileData(bool profilePresent) {
  // Everything is reset before reading, so finds of the previous profile do not show up in the
  // next one, or when no profile is present.
  for (const auto& secret : m_Secrets) secret->SetTakenFromValue(Secret::kNotTaken);
  m_NewFoundCount = m_NewNotSeenCount = 0;
  m_FoundChanged = m_NewFoundChanged = m_NewNotSeenChanged = false;
  if (profilePresent && g_pTools) {
    g_pTools->GetProfileValueInt(kNewFoundKey, m_NewFoundCount);
    g_pTools->GetProfileValueInt(kNewNotSeenKey, m_NewNotSeenCount);
    for (const auto& secret : m_Secrets) secret->LoadFromProfile(true);
  }
  Sort();
}

Secret* SecretsManager::GetSecret(int index) const {
  return index >= 0 && index < GetCount() ? m_Secrets[static_cast<size_t>(index)].get() : nullptr;
}

int SecretsManager::IndexOf(const Secret* secret) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_Secrets[static_cast<size_t>(i)].get() == secret) return i;
  }
  return -1;
}

int SecretsManager::CountFound(int level) const {
  // Level -1 counts finds from all episodes; another value counts those made in that episode.
  return static_cast<int>(std::count_if(m_Secrets.begin(), m_Secrets.end(), [level](const auto& secret) {
    return secret->m_Taken && (level == -1 || secret->m_Episode == level);
  }));
}

int SecretsManager::CountInGroup(int group) const {
  return static_cast<int>(std::count_if(m_Secrets.begin(), m_Secrets.end(),
                                        [group](const auto& secret) { return GetSecretGroup(secret->m_ItemId) == group; }));
}

int SecretsManager::CountFoundInGroup(int group, int level) const {
  return static_cast<int>(std::count_if(m_Secrets.begin(), m_Secrets.end(), [group, level](const auto& secret) {
    return secret->m_Taken && GetSecretGroup(secret->m_ItemId) == group && (level == -1 || secret->m_Episode == level);
  }));
}

bool SecretsManager::IsFoundById(int itemId) const {
  const Secret* secret = FindById(itemId);
  return secret && secret->m_Taken;
}

Secret* SecretsManager::FindByName(const std::string& name) const {
  // Nameless secrets must not match each other, or LoadSecrets would drop all but the first. The
  // comparison below respects case, unlike that of the script keywords.
  if (name.empty()) return nullptr;
  for (const auto& secret : m_Secrets) {
    if (secret->m_Name == name) return secret.get();
  }
  return nullptr;
}

Secret* SecretsManager::FindById(int itemId) const {
  for (const auto& secret : m_Secrets) {
    if (secret->m_ItemId == itemId) return secret.get();
  }
  return nullptr;
}

// Does nothing for null or for a secret already found, so a repeated pickup neither counts nor
// announces again. The order matters: SetFound comes before RefreshLevelItems, which copies the
// flag to the items, and the counters rise before SaveProfile stores them. Without an active
// module the find is still saved, just not announced.
void SecretsManager::MarkFound(Secret* secret) {
  if (!secret || secret->m_Taken) return;
  SetFound(secret, true);
  RefreshLevelItems();
  Sort();
  ++m_NewFoundCount;
  ++m_NewNotSeenCount;
  m_FoundChanged = m_NewFoundChanged = m_NewNotSeenChanged = true;
  SaveProfile();
  ILevel* module = g_BrimelGameState.activeGameModule;
  if (!module) return;
  ShowHint(kNewSecretHint, module, kNewSecretHintSeconds, 0, nullptr);
  SoundPlaySound2D(this, kNewSecretSound, false, 1.0f, kSecretSoundGroup, 0);
  // A story level stops for the notice when its menus hold one.
  auto* single = dynamic_cast<BrimelModuleSingle*>(module);
  auto* menus = dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  // Without a menu host, or when the host gives a negative id for the screen, the hint and the
  // sound are the whole announcement.
  const int notice = menus ? menus->GetMenuScreenId(kNewSecretScreen) : -1;
  // NewSecretInfo is handed over with new because its IsAutoDelete returns true and the menu
  // module that shows it owns it. AllFound is asked after the find was recorded, so this secret is
  // already taken into account.
  if (single && notice >= 0) single->ShowInGameBreakMenuData(notice, new NewSecretInfo(secret, AllFound()));
}

void SecretsManager::OnItemCollected(const SecretItem* item) {
  if (!item) return;
  Secret* secret = FindById(item->GetId());
  // The run's log tells which secret a player picked up, and whether it was new.
  CrashLog("Secret %d \"%s\" collected from \"%s\"%s\n", item->GetId(), secret ? secret->m_Name.c_str() : "",
           item->GetName(), secret ? (secret->m_Taken ? ", found before" : "") : ", not in the list");
  MarkFound(secret);
}

// Returns the count as it was and, with clear, sets it to zero. The profile is saved only when
// there was something to clear: a count of 2 returns 2 and saves, and the next call returns 0
// without writing.
int SecretsManager::TakeCount(int32_t& count, bool& changed, bool clear) {
  const int value = count;
  if (clear) {
    count = 0;
    if (value != 0) {
      changed = true;
      SaveProfile();
    }
  }
  return value;
}

int SecretsManager::TakeNewFoundCount(bool clear) { return TakeCount(m_NewFoundCount, m_NewFoundChanged, clear); }
int SecretsManager::TakeNewNotSeenCount(bool clear) {
  return TakeCount(m_NewNotSeenCount, m_NewNotSeenChanged, clear);
}

void SecretsManager::Sort() {
  // Found secrets come first in the order they were found, the rest follow by item id. Items 5 and
  // 9 found with orders 1 and 0, beside unfound 3 and 2, give 9, 5, 2, 3. The stable sort keeps
  // equal orders, possible once stored orders stick at 255, in their present sequence.
  std::stable_sort(m_Secrets.begin(), m_Secrets.end(), [](const auto& a, const auto& b) {
    if (a->m_Taken != b->m_Taken) return a->m_Taken;
    return a->m_Taken ? a->m_Order < b->m_Order : a->m_ItemId < b->m_ItemId;
  });
}

void SecretsManager::SetFound(Secret* secret, bool found) {
  if (!secret) return;
  if (!found) {
    secret->SetTakenFromValue(Secret::kNotTaken);
    return;
  }
  // The order is taken before m_Taken is set, because NextFoundOrder looks at taken secrets and
  // would otherwise count this one's old order.
  secret->m_Order = NextFoundOrder();
  secret->m_Episode = CurrentLevelIndex();
  secret->m_Taken = true;
}

int SecretsManager::NextFoundOrder() const {
  // Starting at -1 gives the first find order 0. Gaps left by unmarked secrets are not filled:
  // orders 0 and 2 lead to 3, so a new find sorts last among the found.
  int highest = -1;
  for (const auto& secret : m_Secrets) {
    if (secret->m_Taken) highest = std::max(highest, secret->m_Order);
  }
  return highest + 1;
}

// Stores the records first, so the save writes what was just found.
void SecretsManager::SaveProfile() {
  StoreProgress();
  if (g_pTools) g_pTools->SaveProfile("");
}

// Changes the list in memory without hints, counters or a profile save, unlike MarkAllFound.
// Secrets already taken also get a new order and episode.
void SecretsManager::SetAllFound(bool found) {
  for (const auto& secret : m_Secrets) SetFound(secret.get(), found);
  Sort();
}

// The switch reaches the menus through IsSecretPreviewOn, which GetSecretDisplayName asks before
// it picks the placeholder or the real name.
void SecretsManager::SetTextSwitch(bool on) { g_SecretTextSwitch = on; }
bool SecretsManager::IsSecretPreviewOn() const { return g_SecretTextSwitch; }

void SecretsManager::MarkFoundRange(int first, int count) {
  for (int i = 0; i < count; ++i) {
    Secret* secret = GetSecret(first + count - 1);
    if (!secret) return;
    MarkFound(secret);
  }
}

void SecretsManager::MarkAllFound() {
  // Walking by index works although MarkFound sorts each time: found secrets stand first and a new
  // one joins at their end. With two of five found, indexes 0 and 1 are skipped, and the secret
  // marked at 2 stays at 2 while the next unfound one stands at 3.
  for (int i = 0; i < GetCount(); ++i) MarkFound(GetSecret(i));
}

void SecretsManager::UnmarkById(int itemId) {
  // An unknown id gives null, which SetFound ignores. The new-find counters keep their values.
  SetFound(FindById(itemId), false);
  RefreshLevelItems();
  Sort();
}

// Brings the level's secret items in line with the list; without an active level there is nothing
// to update.
void SecretsManager::RefreshLevelItems() {
  ILevel* level = g_BrimelGameState.activeGameModule;
  if (!level) return;
  std::vector<SecretItem*> items;
  for (IGSObject* object : level->GetObjectsOfClass(&SecretItem::s_RTTI)) {
    if (auto* item = dynamic_cast<SecretItem*>(object)) items.push_back(item);
  }
  ApplyToItems(items);
}

void SecretsManager::ApplyToItems(const std::vector<SecretItem*>& items) {
  for (SecretItem* item : items) {
    const Secret* secret = item ? FindById(item->GetId()) : nullptr;
    // Items whose id is not in the list keep their state.
    if (!secret) continue;
    item->SetTaken(secret->m_Taken);
    // The level's description tells the menus what the level holds.
    if (LevelContent* content = CurrentLevelContent()) content->SetChanged(true);
  }
}

// Reads the secrets file afresh instead of using m_Secrets, so it does not depend on LoadSecrets.
// Pictures are registered with the level, while sounds are appended to resources; with a null
// level the pictures are skipped and the sounds still collected.
void SecretsManager::AddUIResources(std::vector<std::string>& resources, ILevel* level) {
  const std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(GetSecretsFileName());
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "Secret") != 0) continue;
    for (ScriptRef child(keyword->child); child; child = child.Next()) {
      if (child.IsKeyword("Texture") && level) {
        // A picture may be named through the texts, so each language can have its own.
        const std::string texture = ScriptWideToAnsi(TranslateKeyWide(child.GetString(0).c_str()));
        if (texture.empty()) continue;
        level->AddUIResourceTextureId(texture.c_str());
        level->AddUIResourceTextureId((texture + "_thumb").c_str());
      } else if (child.IsKeyword("Sound")) {
        resources.emplace_back(child.GetString(0).c_str());
      }
    }
  }
}

LevelContent* SecretsManager::CurrentLevelContent() {
  auto* single = dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
  const auto* info = single ? dynamic_cast<const GameInitInfo*>(single->GetInitInfo()) : nullptr;
  return info && info->GetLevelsManager() ? info->GetLevelsManager()->GetCurrent() : nullptr;
}

// The result becomes a secret's episode in SetFound. Outside a single-player level, or without a
// levels manager, it is -1, which GetStoredValue writes as a zero episode byte.
int SecretsManager::CurrentLevelIndex() {
  auto* single = dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
  const auto* info = single ? dynamic_cast<const GameInitInfo*>(single->GetInitInfo()) : nullptr;
  return info && info->GetLevelsManager() ? info->GetLevelsManager()->GetCurrentIndex() : -1;
}
