/*
 * Fills a secret from its script block and packs its taken state into one profile integer and
 * back. Identity and texts come from the script, while the taken flag, the order and the episode
 * come from the profile, so a secret must be read before its profile value can be looked up by
 * item id. The two free functions at the end ask the secrets manager for the menus' preview state
 * and fall back to plain defaults when there is no manager.
 */
#include "games/RoriRUR/Game/Campaign/Secret.h"

#include <strings.h>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/tools.h"

namespace {

constexpr const char* kProfileKeyPrefix = "Scrt_";
constexpr const char* kThumbSuffix = "_thumb";
constexpr const char* kPreviewName = "&MenuSecret_Header& temp name";
constexpr const char* kLockedTexture = "background_a";

const CWVPARSE_STRING* StringParam(const CWVPARSE_KEYWORD& keyword) {
  // The kind is checked before the static_cast, because casting a parameter of another kind would
  // read the wrong type; a wrong kind is treated like a missing parameter.
  const CWVPARSE_PARAM* param = keyword.Param(0);
  return param && param->kind == CWVPARSE_KIND_STRING ? static_cast<const CWVPARSE_STRING*>(param) : nullptr;
}

const CWVPARSE_INT* IntParam(const CWVPARSE_KEYWORD& keyword) {
  const CWVPARSE_PARAM* param = keyword.Param(0);
  return param && param->kind == CWVPARSE_KIND_INT ? static_cast<const CWVPARSE_INT*>(param) : nullptr;
}

std::string StringOf(const CWVPARSE_KEYWORD& keyword) {
  const CWVPARSE_STRING* param = StringParam(keyword);
  return param ? param->ansi : std::string();
}

bool Is(const CWVPARSE_KEYWORD& keyword, const char* name) { return strcasecmp(keyword.name, name) == 0; }

const ISecretsMenuState* MenuState() {
  IGSObject* manager = g_pBrimelGame ? g_pBrimelGame->GetSecretsManager(false) : nullptr;
  return dynamic_cast<const ISecretsMenuState*>(manager);
}

}  // namespace

void Secret::Clear() {
  m_ItemId = 0;
  m_Type = 0;
  m_Name.clear();
  m_DisplayName.clear();
  m_Description.clear();
  m_Texture.clear();
  m_ThumbTexture.clear();
  m_Sounds.clear();
  m_Taken = false;
  m_Order = kNotTaken;
  m_Episode = kNotTaken;
}

void Secret::ReadFromScript(const CWVPARSE_KEYWORD& keyword) {
  // Clearing first keeps a reused object from carrying over old fields or piling up sounds. It
  // also resets the taken state, so profile data has to be loaded after this.
  Clear();
  // The block's own parameter is the internal name that FindByName matches; the child \"Name\"
  // below is the text shown to the player.
  m_Name = StringOf(keyword);
  for (const CWVPARSE_KEYWORD* child = keyword.child; child; child = child->next) {
    if (Is(*child, "ItemId")) {
      const CWVPARSE_INT* id = IntParam(*child);
      m_ItemId = id ? id->value : 0;
    } else if (Is(*child, "Type")) {
      const CWVPARSE_INT* type = IntParam(*child);
      if (type && (type->value == 0 || type->value == 1)) m_Type = type->value;
    } else if (Is(*child, "Name")) {
      m_DisplayName = StringOf(*child);
    } else if (Is(*child, "Description")) {
      m_Description = StringOf(*child);
    } else if (Is(*child, "Texture")) {
      const std::string key = StringOf(*child);
      m_Texture = g_pTools ? ToAnsiString(g_pTools->TranslateText(key.c_str()).c_str()).c_str() : key;
      // \"door\" gives \"door_thumb\". SecretsManager::AddUIResources builds the same name to
      // register the picture, so the two suffixes must agree.
      m_ThumbTexture = m_Texture + kThumbSuffix;
    } else if (Is(*child, "Sound")) {
      std::string sound = StringOf(*child);
      if (!sound.empty()) m_Sounds.push_back(std::move(sound));
    }
  }
}

// Item 105 is stored under \"Scrt_105\"; a changed id or prefix loses the player's stored find.
std::string Secret::GetProfileKey() const { return kProfileKeyPrefix + std::to_string(m_ItemId); }

// The order has one byte: past 255 taken secrets the order sticks at 255
// rather than run into the episode's byte.
int32_t Secret::GetStoredValue() const {
  if (!m_Taken) return kNotTaken;
  const int32_t order = m_Order < 0 ? 0 : (m_Order > kMaxStoredOrder ? kMaxStoredOrder : m_Order);
  // Episodes are stored one higher, leaving 0 for none: order 7 in episode 2 becomes 3 * 256 + 7 =
  // 775.
  const int32_t episode = m_Episode < 0 ? 0 : m_Episode + 1;
  return episode * 256 + order;
}

void Secret::SaveToProfile() const {
  if (g_pTools) g_pTools->SetProfileValueInt(GetProfileKey().c_str(), GetStoredValue());
}

// Clears just the flag when nothing is read; SecretsManager::LoadProfileData resets order and
// episode beforehand.
void Secret::LoadFromProfile(bool read) {
  m_Taken = false;
  int32_t value = kNotTaken;
  if (read && g_pTools && g_pTools->GetProfileValueInt(GetProfileKey().c_str(), value)) SetTakenFromValue(value);
}

void Secret::SetTakenFromValue(int32_t value) {
  if (value == kNotTaken) {
    m_Taken = false;
    m_Order = kNotTaken;
    m_Episode = kNotTaken;
    return;
  }
  m_Taken = true;
  m_Order = value & 0xFF;
  const int32_t episodeByte = (value >> 8) & 0xFF;
  // Undoes the shift by one: 775 has 3 in its second byte, so episode 2. A zero byte, stored for a
  // negative episode, reads back as episode 0.
  m_Episode = episodeByte != 0 ? episodeByte - 1 : 0;
}

int32_t GetSecretGroup(int32_t itemId) { return itemId < 100 ? -1 : itemId / 100; }

std::string GetSecretDisplayName(const Secret& secret) {
  const ISecretsMenuState* state = MenuState();
  return state && state->IsSecretPreviewOn() ? kPreviewName : secret.m_DisplayName;
}

std::string GetLockedSecretTexture() {
  const ISecretsMenuState* state = MenuState();
  std::string override = state ? state->GetLockedSecretTextureOverride() : std::string();
  return override.empty() ? kLockedTexture : override;
}
