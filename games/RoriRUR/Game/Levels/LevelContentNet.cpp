// The level description's network form.

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"

namespace {
constexpr int kNetFormStrings = 9;
constexpr int kNetFormInts = 5;
constexpr int kNetFormFloats = 1;
// Longer than any path or title of ours; a peer's longer text is refused.
constexpr size_t kMaxNetText = 1024;

// The fields in wire order, for writing (const) and reading alike.
template <typename Level>
auto NetTexts(Level& level) {
  return std::array{&level.m_MapPath,   &level.m_RaceScriptPath, &level.m_Title,
                    &level.m_GroupName, &level.m_ModeMapTitle,   &level.m_ModeName,
                    &level.m_ModeInfo,  &level.m_ShortMapTitle,  &level.m_ShortModeInfo};
}

template <typename Level>
auto NetNumbers(Level& level) {
  return std::array{&level.m_RaceNumber, &level.m_MapId, &level.m_SubmapId, &level.m_MapSortId, &level.m_NetMapNumber};
}
}  // namespace

bool LevelContent::WriteFields() const {
  NetDataContainer& out = *BoundContainer();
  for (const std::string* text : NetTexts(*this)) out.AddString(*text);
  for (const int32_t* number : NetNumbers(*this)) out.AddInt(*number);
  out.AddFloat(m_CompassRadius);
  return true;
}

bool LevelContent::ReadFields() {
  NetDataContainer& in = *BoundContainer();
  if (in.GetStringCount() != kNetFormStrings || in.GetIntCount() != kNetFormInts ||
      in.GetFloatCount() != kNetFormFloats || in.GetByteCount() != 0 || in.GetWStringCount() != 0) {
    return false;
  }
  std::array<std::string, kNetFormStrings> texts;
  for (std::string& text : texts) {
    text = in.NextString();
    if (text.size() > kMaxNetText) return false;
  }
  std::array<int32_t, kNetFormInts> numbers{};
  for (int32_t& number : numbers) {
    number = in.NextInt();
    // Every id and number is -1 (none) or above.
    if (number < -1) return false;
  }
  const float compassRadius = in.NextFloat();
  if (!std::isfinite(compassRadius) || !in.IsFullyRead()) return false;
  // The map path only names the level here: the level itself comes through
  // the session's checked level message, never from this text.
  static_assert(std::tuple_size_v<decltype(NetTexts(std::declval<LevelContent&>()))> == kNetFormStrings);
  const auto fields = NetTexts(*this);
  for (size_t i = 0; i < texts.size(); ++i) *fields[i] = std::move(texts[i]);
  const auto ids = NetNumbers(*this);
  for (size_t i = 0; i < numbers.size(); ++i) *ids[i] = numbers[i];
  m_TitleGiven = m_Title.empty() ? 0 : 1;
  m_CompassRadius = compassRadius;
  return true;
}
