/*
 * Keeps one save directory prefix for the whole process and builds the game's version text from a
 * fixed start and the tools' build text.
 */
#include "platform/engine/save/save_data_utility.h"

#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/tools.h"

namespace {

constexpr const char* kDefaultSaveDirectoryPrefix = "ZEPHYRIX00";

// Returned by reference, so the getter and the setter work on the same string.
std::string& SaveDirectoryPrefix() {
  static std::string prefix = kDefaultSaveDirectoryPrefix;
  return prefix;
}

}  // namespace

namespace engine {

std::string GetSaveDirectoryPrefix() { return SaveDirectoryPrefix(); }

void SetSaveDirectoryPrefix(const std::string& prefix) {
  SaveDirectoryPrefix() = prefix.empty() ? kDefaultSaveDirectoryPrefix : prefix;
}

}  // namespace engine

std::string IGame::GetBuildVersion() const { return std::string("1.0.0.") + CTools::kBuildText; }
