// The host services behind the game's animation-id cache: loading and
// releasing tables, and reading a mesh's animation list.

#include "platform/engine/model/anim_id_table.h"
#include "platform/engine/services/tools.h"

namespace {

std::string AnimListPath(const std::string& playerFolder, const std::string& animationFolder, const char* name) {
  return playerFolder + animationFolder + (name ? name : "");
}

}  // namespace

SAnimIdTableHandle* CTools::LoadAnimIdTable(const char* fileName, uint32_t animHash, int32_t checksum) {
  return engine::AnimIdTables().Load(fileName ? fileName : "", animationFolder_, animHash,
                                     static_cast<uint32_t>(checksum));
}

void CTools::ReleaseAnimIdTable(SAnimIdTableHandle* table) { engine::AnimIdTables().Release(table); }

bool CTools::ReadMeshAnimationList(const char* scriptName, qrv::map<qrv::string, int32_t>& list) {
  if (!scriptName || !*scriptName) return false;
  std::vector<engine::SAnimListEntry> entries;
  if (!engine::ReadAnimList(AnimListPath(playerDataFolder_, animationFolder_, scriptName), entries)) return false;
  // The number is the high half of the value; the low half is left for flags
  // the renderer would keep.
  for (const engine::SAnimListEntry& entry : entries) {
    list[qrv::string(entry.name.c_str()).to_lower_copy()] = entry.number << 16;
  }
  return true;
}

uint32_t CTools::GetAnimHashOfScript(const char* scriptName) {
  if (!scriptName || !*scriptName) return 0;
  std::vector<engine::SAnimListEntry> entries;
  if (!engine::ReadAnimList(AnimListPath(playerDataFolder_, animationFolder_, scriptName), entries)) return 0;
  return engine::HashAnimList(entries);
}
