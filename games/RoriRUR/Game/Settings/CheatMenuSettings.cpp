// The cheat menu's choices in the profile: one block of bytes, the switches
// first, then the three choices, each a byte.
#include <array>
#include <cstdint>
#include <iterator>

#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "platform/engine/services/tools.h"

namespace {

constexpr const char* kCheatMenuValue = "CheatMenuBlock";

struct CheatMenuBoolPlace {
  bool CheatMenuParams::*field;
};
constexpr CheatMenuBoolPlace kCheatMenuBools[] = {
    {&CheatMenuParams::aiCheat},       {&CheatMenuParams::pawnSurveyValue},
    {&CheatMenuParams::pawnCheat},     {&CheatMenuParams::weaponCheat},
    {&CheatMenuParams::renderTrees},   {&CheatMenuParams::renderGrass},
    {&CheatMenuParams::renderWater},   {&CheatMenuParams::renderSky},
    {&CheatMenuParams::fxEnabled},     {&CheatMenuParams::odeRender},
    {&CheatMenuParams::renderTerrain}, {&CheatMenuParams::renderTinyObjects},
    {&CheatMenuParams::renderObjects}, {&CheatMenuParams::simpleObjectsRendering},
    {&CheatMenuParams::aiNicks},       {&CheatMenuParams::aiRagdoll},
};
constexpr int32_t CheatMenuParams::*kCheatMenuInts[] = {
    &CheatMenuParams::spyMode, &CheatMenuParams::waypointDisplay, &CheatMenuParams::fightNodeDisplay};
constexpr int kCheatMenuBlockSize =
    static_cast<int>(std::size(kCheatMenuBools) + std::size(kCheatMenuInts));

}  // namespace

void CheatMenuParams::Read() {
  // A block of another length is from another build: not ours to guess at.
  if (!g_pTools || g_pTools->GetProfileValueBinarySize(kCheatMenuValue) != kCheatMenuBlockSize) return;
  std::array<uint8_t, kCheatMenuBlockSize> block{};
  if (!g_pTools->GetProfileValueBinary(kCheatMenuValue, block.data(), kCheatMenuBlockSize)) return;
  size_t at = 0;
  for (const CheatMenuBoolPlace& place : kCheatMenuBools) this->*place.field = block[at++] != 0;
  // The choices are small counts; a stored byte beyond them reads as none.
  for (int32_t CheatMenuParams::*field : kCheatMenuInts) this->*field = block[at] <= 3 ? block[at] : 0, ++at;
}

void CheatMenuParams::Write() const {
  if (!g_pTools) return;
  std::array<uint8_t, kCheatMenuBlockSize> block{};
  size_t at = 0;
  for (const CheatMenuBoolPlace& place : kCheatMenuBools) block[at++] = this->*place.field ? 1 : 0;
  for (int32_t CheatMenuParams::*field : kCheatMenuInts) {
    block[at++] = static_cast<uint8_t>(this->*field >= 0 && this->*field <= 3 ? this->*field : 0);
  }
  g_pTools->SetProfileValueBinary(kCheatMenuValue, block.data(), kCheatMenuBlockSize);
}
