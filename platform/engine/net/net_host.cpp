/*
 * Answers the game's calls to platform services from values held in memory, and writes each
 * request as a line of text to a bounded log, in the order made. Queries are not logged and fall
 * back to a neutral answer when nothing was set: 0, -1, false or an all-zero record. Ping samples
 * and arbitration registrations are used up by reading them, while latencies, contexts and user
 * ids stay until changed.
 */
#include "platform/engine/net/net_host.h"

#include <cstdio>

int CNetHost::GetLatency(int ownerId) const {
  const auto found = latency_.find(ownerId);
  return found == latency_.end() ? 0 : found->second;
}

bool CNetHost::OpenSession(const std::string& name, int port, const std::string& extra) {
  Record("OpenSession " + name + " " + std::to_string(port) + (extra.empty() ? "" : " " + extra));
  // A scripted refusal also marks a session that was already open as closed.
  sessionOpen_ = openAnswer_;
  return openAnswer_;
}

void CNetHost::SetSessionMap(int kind, const std::string& levelName, int mapId) {
  Record("SetSessionMap " + std::to_string(kind) + " " + levelName + " " + std::to_string(mapId));
}

void CNetHost::EndSession() {
  Record("EndSession");
  sessionOpen_ = false;
}

void CNetHost::ResetSessionContexts() {
  Record("ResetSessionContexts");
  contexts_.clear();
}

void CNetHost::SetSessionContext(uint32_t id, int slot, int32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, "SessionContext 0x%08X %d %d", id, slot, value);
  Record(text);
  // Kept by id alone: the slot is only logged, so setting the same id for another slot replaces
  // the value.
  contexts_[id] = value;
}

bool CNetHost::GetSessionContext(uint32_t id, int32_t& value) const {
  const auto found = contexts_.find(id);
  if (found == contexts_.end()) return false;
  value = found->second;
  return true;
}

int CNetHost::TakePingSample(int ownerId) {
  auto found = pingSamples_.find(ownerId);
  if (found == pingSamples_.end() || found->second.empty()) return -1;
  const int sample = found->second.front();
  found->second.pop_front();
  return sample;
}

bool CNetHost::IsAddressEmpty(const AddressRecord& record) {
  return record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
}

namespace {
// Our record: a non-zero kind word, then the loopback address and a port
// per client id, little-endian; the rest stays zero.
CNetHost::AddressRecord MakeAddress(int clientId) {
  CNetHost::AddressRecord record{};
  record[0] = 1;
  record[4] = 127, record[7] = 1;
  const uint32_t port = 27000u + static_cast<uint32_t>(clientId);
  // Lowest byte first: client 5 has port 27005, 0x697D, so bytes 8 to 11 are 7D 69 00 00.
  for (int i = 0; i < 4; ++i) record[8 + i] = static_cast<uint8_t>(port >> (8 * i));
  return record;
}
}  // namespace

CNetHost::AddressRecord CNetHost::GetClientAddress(int clientId) const {
  if (clientId < 0) return AddressRecord{};
  return MakeAddress(clientId);
}

CNetHost::AddressRecord CNetHost::GetUserAddress(uint64_t userId) const {
  const auto found = userClients_.find(userId);
  // User id 0 means not signed in, so it gets no address even if a client id was set for it.
  if (userId == 0 || found == userClients_.end()) return AddressRecord{};
  return MakeAddress(found->second);
}

void CNetHost::RegisterArbitration(uint64_t value, int netId) {
  Record("RegisterArbitration " + std::to_string(value) + " " + std::to_string(netId));
  arbitrationPending_.push_back(netId);
}

std::vector<int> CNetHost::TakeArbitrationRegistrations() {
  std::vector<int> taken;
  // The swap empties the pending list, so each registration is handed out once.
  taken.swap(arbitrationPending_);
  return taken;
}

void CNetHost::RegisterRemoteTalker(uint64_t userId, const AddressRecord&) {
  talkers_.insert(userId);
  Record("RegisterRemoteTalker " + std::to_string(userId));
}

void CNetHost::UnregisterRemoteTalker(uint64_t userId) {
  talkers_.erase(userId);
  Record("UnregisterRemoteTalker " + std::to_string(userId));
}

void CNetHost::ReregisterLocalTalker(uint64_t userId, const AddressRecord&) {
  Record("ReregisterLocalTalker " + std::to_string(userId));
}

void CNetHost::Trace(const std::string& event, int netId) {
  Record("Trace " + event + " " + std::to_string(netId));
}
