// What keeps one peer from ruining a server for the others: a budget of
// messages and bytes per connection, a deadline and a bounded queue for
// joins that are not answered, room checked before a welcome, and one
// flush of the transport a frame.

#include <algorithm>

#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_transport.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace {
double GuardNow() { return engine::Tools().GetTime(); }
}  // namespace

bool CNetSession::TakeBudget(int connection, size_t size) {
  if (role_ != ERole::Server) return true;
  const double now = GuardNow();
  Budget& budget = budgets_[connection];
  // A level change may set the clock back: the budget starts over then.
  if (budget.refilledAt < 0.0 || now < budget.refilledAt) budget.refilledAt = now;
  if (budget.secondStart < 0.0 || now < budget.secondStart) budget.secondStart = now;
  const double elapsed = now - budget.refilledAt;
  budget.refilledAt = now;
  budget.messages = std::min(net::kBudgetMessageBurst, budget.messages + elapsed * net::kBudgetMessagesPerSecond);
  budget.bytes = std::min(net::kBudgetByteBurst, budget.bytes + elapsed * net::kBudgetBytesPerSecond);
  if (now - budget.secondStart >= 1.0) {
    budget.secondsOver = budget.overThisSecond ? budget.secondsOver + 1 : 0;
    budget.overThisSecond = false;
    budget.secondStart = now;
  }
  if (budget.messages >= net::kBudgetMessageBurst && budget.bytes >= net::kBudgetByteBurst) budget.dropsSinceFull = 0;
  const double cost = static_cast<double>(size);
  if (budget.messages >= 1.0 && budget.bytes >= cost) {
    budget.messages -= 1.0;
    budget.bytes -= cost;
    return true;
  }
  ++throttled_;
  budget.overThisSecond = true;
  ++budget.dropsSinceFull;
  const bool torrent = budget.dropsSinceFull >= net::kFloodDrops;
  if (budget.secondsOver + 1 < net::kFloodSeconds && !torrent) return false;
  const auto peer = peers_.find(connection);
  const int owner = peer == peers_.end() ? net::kNoOwner : peer->second;
  if (torrent) {
    CrashLog("[CNetSession::Guard] connection %d (owner %d) stayed over its budget by %d messages: disconnected\n",
             connection, owner, budget.dropsSinceFull);
  } else {
    CrashLog("[CNetSession::Guard] connection %d (owner %d) stayed over its budget for %d s: disconnected\n",
             connection, owner, net::kFloodSeconds);
  }
  budgets_.erase(connection);
  join_.pending.erase(connection);
  join_.pendingSince.erase(connection);
  transport_->Drop(connection);
  return false;
}

void CNetSession::OpenPendingJoin(int connection) {
  if (join_.pending.size() >= net::kMaxPendingJoins) {
    // The oldest waiter has had the longest to answer: it makes room.
    const auto oldest = std::min_element(join_.pendingSince.begin(), join_.pendingSince.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (oldest != join_.pendingSince.end()) {
      const int dropped = oldest->first;
      join_.pending.erase(dropped);
      join_.pendingSince.erase(oldest);
      budgets_.erase(dropped);
      transport_->Disconnect(dropped);
    }
  }
  join_.pendingSince[connection] = GuardNow();
  SendChallenge(connection);
}

void CNetSession::ExpirePendingJoins() {
  if (role_ != ERole::Server || join_.pendingSince.empty()) return;
  const double now = GuardNow();
  std::vector<int> late;
  for (auto& [connection, since] : join_.pendingSince) {
    if (now < since) since = now;
    if (now - since > net::kJoinDeadline) late.push_back(connection);
  }
  for (int connection : late) {
    join_.pendingSince.erase(connection);
    budgets_.erase(connection);
    Refuse(connection, net::kRefusedTimedOut, "no answer to the join challenge");
  }
}

bool CNetSession::AdmitIfRoom(int connection) {
  if (joinGate_ && !joinGate_()) {
    Refuse(connection, net::kRefusedFull, "ServerFull");
    return false;
  }
  join_.pending.erase(connection);
  join_.pendingSince.erase(connection);
  AdmitPeer(connection);
  return true;
}

std::string CNetSession::AttemptKey(int connection) const {
  return transport_ ? transport_->GetPeerAddress(connection) : std::string();
}

std::string CNetSession::GetPeerAddress(int ownerId) const {
  if (role_ != ERole::Server || !transport_ || ownerId == net::kServerOwnerID) return std::string();
  const int connection = ConnectionOfOwner(ownerId);
  return connection == 0 ? std::string() : transport_->GetPeerAddress(connection);
}

void CNetSession::Flush() {
  if (transport_) transport_->Flush();
}
