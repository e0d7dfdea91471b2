/*
 * Builds one duel challenge from its script keyword and moves its result to and from a single
 * profile integer. SaveResult and LoadResult share the packed layout and must change together.
 */
#include "games/RoriRUR/Game/Campaign/DuelChallenge.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/profile_store.h"

DuelChallenge::DuelChallenge(const ScriptRef& keyword) {
  m_Name = keyword.GetString(0).c_str();
  const std::array<std::pair<const char*, std::string*>, 5> texts = {{
      {"Description", &m_Description},
      {"DescriptionNotAvailable", &m_DescriptionNotAvailable},
      {"DescriptionUnknown", &m_DescriptionUnknown},
      {"Picture", &m_Picture},
      {"Icon", &m_Icon},
  }};
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    for (const auto& [name, member] : texts) {
      if (child.IsKeyword(name)) *member = child.GetString(0).c_str();
    }
    if (child.IsKeyword("BackgroundMovie")) m_BackgroundMovie = std::string(child.GetString(0).c_str()) + ".ogg";
    if (child.IsKeyword("EnabledOnEpisode")) {
      const CWVPARSE_PARAM* param = child.Get()->Param(0);
      // A value that is not an integer counts as episode 0, while a block without the keyword
      // keeps kNeverEnabled.
      m_EnabledOnEpisode = param && param->kind == CWVPARSE_KIND_INT ? child.GetInt(0) : 0;
    }
  }
}

void DuelChallenge::ResetResult() {
  m_Result = 0;
  m_BestTime = -1.0f;
}

void DuelChallenge::SaveResult() const {
  const float time = m_Result >= kTimedResult ? m_BestTime : -1.0f;
  const auto milliseconds = static_cast<int32_t>(time * 1000.0f);
  // Unsigned so a negative time shifts into the high bits without overflow.
  const auto packed = static_cast<uint32_t>(m_Result) + (static_cast<uint32_t>(milliseconds) << 8);
  engine::Profiles().SetInt(ProfileKey().c_str(), static_cast<int32_t>(packed));
}

void DuelChallenge::LoadResult(bool load) {
  ResetResult();
  if (!load) return;
  const CProfileStore::Value* stored = engine::Profiles().Find(ProfileKey().c_str(), CProfileStore::ValueKind::kInt);
  if (!stored) return;
  m_Result = stored->intValue & 0xFF;
  // The shift is done on the signed value, so a stored -1000 comes back as -1 second, meaning no
  // time.
  m_BestTime = static_cast<float>(stored->intValue >> 8) / 1000.0f;
}

std::string DuelChallenge::FormatTime(float seconds) {
  // Cut to whole milliseconds first, then rounded by the format: 4.9967 becomes 4.996 and prints
  // as "5.00".
  const double whole = std::trunc(static_cast<double>(seconds) * 1000.0) / 1000.0;
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", whole);
  return text;
}
