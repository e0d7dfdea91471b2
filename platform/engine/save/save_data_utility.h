#pragma once
// The platform's save-data dialog: before it opens its dialog for one kind of
// operation, the engine has the game fill this record with the texts and
// names to show (IGame::GetSaveDataUtilityContext). Headless, nothing is
// shown; tools and tests read the record the game filled.

#include <array>
#include <cstdint>
#include <string>

#pragma GCC visibility push(default)

struct SSaveDataUtilityContext {
  static constexpr int kSetSlotCount = 3;
  // 0 and 1 settings (load, save), 2 and 3 the save game, 4 and 5 trophies
  // (load, save), 6 the whole set (checking free space). The game may
  // rewrite it to the kind the dialog is to run as.
  int32_t operation = 0;
  std::wstring title;
  std::wstring subtitle;
  std::wstring detail;
  std::string listParameter;
  std::string directoryName;
  std::string icon;
  std::string backgroundPicture;
  std::string indicatorPicture;
  std::wstring message;
  // The whole set only.
  std::array<std::string, kSetSlotCount> setDirectories{};
  std::array<uint64_t, kSetSlotCount> setSizes{};
  std::array<std::string, kSetSlotCount> setBackgroundPictures{};
  std::array<std::string, kSetSlotCount> setIcons{};
};

namespace engine {

// The prefix every save directory of the game starts with (the title's id on
// the platform); never empty.
std::string GetSaveDirectoryPrefix();
// Tests and tools; an empty prefix restores the default.
void SetSaveDirectoryPrefix(const std::string& prefix);

}  // namespace engine

#pragma GCC visibility pop
