#include "platform/engine/level/simple_objects.h"

#include <algorithm>
#include <cctype>

std::string CSimpleObjects::MeshKey(const char* mesh, const char* skin) {
  // Mesh names match without regard to case, as file names do.
  std::string key = mesh ? mesh : "";
  key += '\n';
  key += skin ? skin : "";
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

bool CSimpleObjects::Add(const std::string& mesh, const std::string& skin, int persistentId, int kind,
                         const vec3& position, const vec3& forward) {
  if (mesh.empty() || mesh.size() > kMaxNameLength || skin.size() > kMaxNameLength) return false;
  if (persistentId != -1 && byPersistentId_.contains(persistentId)) return false;
  const std::string key = MeshKey(mesh.c_str(), skin.c_str());
  auto found = meshIndex_.find(key);
  if (found == meshIndex_.end()) {
    found = meshIndex_.emplace(key, static_cast<int>(meshNames_.size())).first;
    meshNames_.push_back(mesh);
  }
  instances_.push_back(SInstance{found->second, persistentId, kind, position, forward});
  if (persistentId != -1) byPersistentId_.emplace(persistentId, GetInstanceCount());
  return true;
}

const CSimpleObjects::SInstance* CSimpleObjects::Find(int instance) const {
  if (instance < 1 || instance > GetInstanceCount()) return nullptr;
  return &instances_[static_cast<size_t>(instance - 1)];
}

int CSimpleObjects::GetMeshIndex(const char* mesh, const char* skin) const {
  const auto found = meshIndex_.find(MeshKey(mesh, skin));
  return found == meshIndex_.end() ? -1 : found->second;
}

const char* CSimpleObjects::GetMeshName(int meshIndex) const {
  if (meshIndex < 0 || meshIndex >= static_cast<int>(meshNames_.size())) return "";
  return meshNames_[static_cast<size_t>(meshIndex)].c_str();
}

int CSimpleObjects::GetInstanceMeshIndex(int instance) const {
  const SInstance* found = Find(instance);
  return found ? found->mesh : -1;
}

int CSimpleObjects::GetInstancePersistentId(int instance) const {
  const SInstance* found = Find(instance);
  return found ? found->persistentId : -1;
}

int CSimpleObjects::GetInstanceByPersistentId(int persistentId) const {
  const auto found = byPersistentId_.find(persistentId);
  return found == byPersistentId_.end() ? 0 : found->second;
}

int CSimpleObjects::GetInstanceKind(int instance) const {
  const SInstance* found = Find(instance);
  return found ? found->kind : 0;
}

bool CSimpleObjects::GetInstanceTransform(int instance, vec3& position, vec3& forward) const {
  const SInstance* found = Find(instance);
  if (!found) return false;
  position = found->position;
  forward = found->forward;
  return true;
}
