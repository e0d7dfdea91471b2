/*
 * Keeps a fixed set of hint pictures loaded as UI textures. A fill asks the picker for a hint per
 * empty slot, stores the file and hint in the slot, then opens the file and loads the texture
 * under a name built from the hint. A refresh unloads first and then fills. The slots live in one
 * function-local array that all these functions share, and a non-zero m_hFile is the mark of a
 * loaded slot.
 */
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "platform/engine/services/tools.h"

namespace {

constexpr int kPictureFileMode = 4;
constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 720;

BackgroundLoadingModule* LoadingModule() {
  return dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
}

// Null when the module is absent, has no screen yet, or its screen is not a picker; a fill then
// leaves its empty slots empty.
ILoadingHintPicker* HintPicker() {
  BackgroundLoadingModule* module = LoadingModule();
  return module ? dynamic_cast<ILoadingHintPicker*>(module->GetLoadingScreen()) : nullptr;
}

bool IsSlot(int slot) { return slot >= 0 && slot < kLoadingBackgroundSlotCount; }

}  // namespace

std::array<LoadingBackgroundSlot, kLoadingBackgroundSlotCount>& LoadingBackgroundSlots() {
  static std::array<LoadingBackgroundSlot, kLoadingBackgroundSlotCount> slots;
  return slots;
}

std::string LoadingBackgroundTextureName(const LoadingBackgroundSlot& slot) {
  return kLoadingBackgroundTexturePrefix + std::to_string(slot.m_nHint);
}

bool LoadBackgroundTexture(int slot) {
  BackgroundLoadingModule* module = LoadingModule();
  if (!module || !IsSlot(slot) || !g_pTools) return false;
  LoadingBackgroundSlot& entry = LoadingBackgroundSlots()[slot];
  const std::string name = LoadingBackgroundTextureName(entry);
  // The handle is stored before the check, so a failed open leaves 0 and the next fill tries this
  // slot again with a new hint.
  entry.m_hFile = g_pTools->OpenFile(entry.m_sFile.c_str(), kPictureFileMode);
  if (!entry.m_hFile) return false;
  module->LoadUITexture(name.c_str(), entry.m_sFile.c_str(), kPictureWidth, kPictureHeight, 0, 0, kPictureWidth,
                        kPictureHeight, 0, 0, false);
  return true;
}

void UnloadBackgroundTexture(int slot) {
  BackgroundLoadingModule* module = LoadingModule();
  if (!module || !IsSlot(slot)) return;
  LoadingBackgroundSlot& entry = LoadingBackgroundSlots()[slot];
  if (!entry.m_hFile) return;
  // The texture name comes from m_nHint, so the texture has to go before the hint is reset to -1.
  module->UnloadUITexture(LoadingBackgroundTextureName(entry).c_str());
  if (g_pTools) g_pTools->ReleaseFile(entry.m_hFile);
  entry.m_hFile = 0;
  entry.m_nHint = -1;
  entry.m_sFile.clear();
}

bool FillBackgroundTextures(bool flag) {
  bool result = false;
  ILoadingHintPicker* picker = HintPicker();
  for (int slot = 0; slot < kLoadingBackgroundSlotCount; ++slot) {
    LoadingBackgroundSlot& entry = LoadingBackgroundSlots()[slot];
    if (entry.m_hFile) continue;
    const int hint = picker ? picker->PickLoadingHint(1, flag) : -1;
    if (hint < 0) continue;
    entry.m_sFile = picker->GetHintPictureName(hint) + ".dds";
    entry.m_nHint = hint;
    result = LoadBackgroundTexture(slot);
  }
  return result;
}

bool RefreshLoadingBackgrounds(bool flag) {
  for (int slot = kLoadingBackgroundSlotCount - 1; slot >= 0; --slot) {
    if (LoadingBackgroundSlots()[slot].m_hFile) UnloadBackgroundTexture(slot);
  }
  return FillBackgroundTextures(flag);
}
