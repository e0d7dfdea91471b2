#include "platform/engine/net/net_host.h"

int CNetHost::GetLatency(int ownerId) const {
  const auto found = latency_.find(ownerId);
  return found == latency_.end() ? 0 : found->second;
}

bool CNetHost::OpenSession(const std::string& name, int port, const std::string& extra) {
  calls_.push_back("OpenSession " + name + " " + std::to_string(port) + (extra.empty() ? "" : " " + extra));
  sessionOpen_ = openAnswer_;
  return openAnswer_;
}

void CNetHost::SetSessionMap(int kind, const std::string& levelName, int mapId) {
  calls_.push_back("SetSessionMap " + std::to_string(kind) + " " + levelName + " " + std::to_string(mapId));
}

void CNetHost::EndSession() {
  calls_.push_back("EndSession");
  sessionOpen_ = false;
}
