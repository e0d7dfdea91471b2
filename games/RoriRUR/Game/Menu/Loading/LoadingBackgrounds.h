#pragma once
// The five full-screen pictures of loading hints that stay loaded as UI
// textures of the background loading module between level loads, so that
// the race's loading screen can show one at once. The hints and their
// pictures are the race loading screen's; it offers them through
// ILoadingHintPicker, and without it every slot stays empty.

#include <array>
#include <string>

// One slot of the set.
struct LoadingBackgroundSlot {
  // The host's handle of the picture's file; 0 while the slot holds nothing.
  int m_hFile = 0;
  // The hint whose picture the slot holds; -1 after an unload.
  int m_nHint = 0;
  // The picture's file: the hint's picture name and ".dds".
  std::string m_sFile;
};

inline constexpr int kLoadingBackgroundSlotCount = 5;
inline constexpr const char* kLoadingBackgroundTexturePrefix = "bkg_load_tex_";

// The race loading screen's hint chooser: a hint not held by a loaded slot
// (-1 when none is left), and the picture name (without extension) of a hint.
class ILoadingHintPicker {
 public:
  virtual ~ILoadingHintPicker() = default;
  virtual int PickLoadingHint(int kind, bool flag) = 0;
  virtual std::string GetHintPictureName(int hint) const = 0;
};

std::array<LoadingBackgroundSlot, kLoadingBackgroundSlotCount>& LoadingBackgroundSlots();
// The texture name of the slot's picture.
std::string LoadingBackgroundTextureName(const LoadingBackgroundSlot& slot);
bool LoadBackgroundTexture(int slot);
void UnloadBackgroundTexture(int slot);
// Fills every empty slot; the result of the last load tried (false when none).
bool FillBackgroundTextures(bool flag);
// Empties the loaded slots, last to first, and fills them anew.
bool RefreshLoadingBackgrounds(bool flag);
