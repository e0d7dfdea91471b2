// What the race session being set up or played needs: its track, its game
// mode and the content packs without which a player cannot join it.

#include <cstring>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/services/platform_events.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Progression/RaceInfo.h"

namespace {

constexpr int kContentFirstModeFeature = 4;
constexpr int kContentModeFeatureCount = 13;

uint32_t ContentReadUInt32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

int KelvoGame::GetCurrentGameModeType() {
  auto* mode = dynamic_cast<IKelvoRaceModeType*>(FindLiveObjectOfClass(kelvo_hooks::kRaceModeTypeClassName));
  return mode ? mode->GetGameModeType() : -1;
}

int KelvoGame::GetCurrentlyLoadingTrack() {
  // The race chosen to run, not the scratch definition the menus fill in.
  const RaceInfo* race = g_KelvoLogic.currentRace;
  return race ? race->GetTrackId() : -1;
}

uint32_t KelvoGame::GetRequiredContentMask() {
  uint32_t mask = 0;
  if (auto* tracks = dynamic_cast<IKelvoMultiplayerTracks*>(m_ServerSettings)) {
    for (int i = 0; i < tracks->GetTrackCount(); ++i) mask |= GetRaceMaskBit(tracks->GetTrackName(i), tracks->GetTrackVariant(i));
  }
  if (auto* race = dynamic_cast<IKelvoRaceDefinition*>(GetCurrentRaceInfo())) {
    const int mode = race->GetGameModeIndex();
    const uint32_t feature = mode >= 0 && mode < kContentModeFeatureCount ? g_KelvoLogic.contentFeatures[kContentFirstModeFeature + mode] : 0;
    // A mode the base game lacks needs the first pack that brings it.
    if (feature != 0 && (feature & 1) == 0) {
      for (int bit = 1; bit <= 8; ++bit) {
        if (feature & (1u << bit)) {
          mask |= 1u << bit;
          break;
        }
      }
    }
  }
  if (IsNetGame() && !IsServer() && m_ServerDescription) {
    mask |= ContentReadUInt32(m_ServerDescription->data() + engine::platform::kSessionRequiredContentOffset);
  }
  return mask;
}
