/*
 * Supplies the movie object's state text and three lookups that turn a language string, a use type
 * or a refusal reason into an index, icon name or text key. The lookups keep no state between
 * calls, and input they do not know gives -1 or an empty string.
 */
#include "games/RoriRUR/Game/World/PhysicsMovie.h"

#include <array>
#include <cstring>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<PhysicsMovie> PhysicsMovie::s_RTTI("PhysicsMovie", PhysicsMovie::kClassId, &NoRTTIFields,
                                                   &GameObject::s_RTTI, IPhysicsMovie::GetNativeClass());

namespace {

constexpr size_t kUseIconCount = 36;

const std::array<std::string, kUseIconCount> kUseIcons = [] {
  std::array<std::string, kUseIconCount> icons;
  // Slots 0 to 23 get the common icon first and the lines below replace four of them, so they must
  // follow the loop. Slots 24 to 35 stay empty.
  for (size_t i = 0; i <= 23; ++i) icons[i] = "Icon_Use";
  icons[9] = "Icon_Saddle";
  icons[19] = "Icon_CantUse";
  icons[20] = "Icon_Passout";
  icons[21] = "Icon_TransferIcon_Use";
  return icons;
}();

}  // namespace

void PhysicsMovie::DescribeState(std::string& out) {
  out += IsRecording() ? "recording" : IsPlaying() ? "playing" : "idle";
  out += " actors=" + std::to_string(GetActorCount()) + " samples=" + std::to_string(GetSampleCount());
}

int GetLanguageIndex() {
  static constexpr const char* kPrefixes[] = {"German_", "Czech_", "French_", "Italian_", "Spanish_"};
  const char* language = g_pTools ? g_pTools->GetLanguageCode() : nullptr;
  if (!language) return -1;
  for (int i = 0; i < 5; ++i) {
    // The name may stand anywhere in the string. A match at i = 1 returns 2, so 0 is never
    // returned.
    if (std::strstr(language, kPrefixes[i])) return i + 1;
  }
  return -1;
}

void GetUseIconName(int index, qrv::string& out) {
  // As unsigned, -1 becomes a huge number, so one comparison rejects both negative and too large
  // indexes.
  const auto slot = static_cast<unsigned>(index);
  out = slot < kUseIconCount ? qrv::string(kUseIcons[slot].c_str()) : qrv::string();
}

void GetCantUseText(int reason, qrv::string& out) {
  switch (reason) {
    case 1: out = "&CANT_USE&"; break;
    case 2: out = "&IS_LOCKED&"; break;
    case 3: out = "&HUD_AMMO_FULL&"; break;
    case 4: out = "&HUD_INVENTORY_FULL&"; break;
    case 5: out = "&HUD_NO_ENOUGH_MONEY&"; break;
    case 6: out = "&HUD_NO_AMMO&"; break;
    default: out = qrv::string(); break;
  }
}
