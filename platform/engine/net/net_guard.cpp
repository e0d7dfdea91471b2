// What keeps one peer from ruining a server for the others: a budget of
// messages and bytes per connection, a deadline and a bounded queue for
// joins that are not answered, room checked before a welcome, and one
// flush of the transport a frame.

#include <algorithm>
#include <set>

#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_transport.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace {
double GuardNow() { return engine::Tools().GetTime(); }
}  // namespace

// Two allowances, messages and bytes, refill with the time since the last call up to their bursts,
// and a message passes only when both can pay for it. False means it was not paid for, and the
// connection may already have been dropped as well. Only a server charges anyone.
bool CNetSession::TakeBudget(int connection, size_t size) {
  if (role_ != ERole::Server) return true;
  const double now = GuardNow();
  // This refers into budgets_, and ClosePending below erases that entry, so budget must not be
  // read after that call.
  Budget& budget = budgets_[connection];
  // A level change may set the clock back: the budget starts over then.
  if (budget.refilledAt < 0.0 || now < budget.refilledAt) budget.refilledAt = now;
  if (budget.secondStart < 0.0 || now < budget.secondStart) budget.secondStart = now;
  const double elapsed = now - budget.refilledAt;
  budget.refilledAt = now;
  budget.messages = std::min(net::kBudgetMessageBurst, budget.messages + elapsed * net::kBudgetMessagesPerSecond);
  budget.bytes = std::min(net::kBudgetByteBurst, budget.bytes + elapsed * net::kBudgetBytesPerSecond);
  // A second is closed by the first message that arrives at least 1.0 after it began, not by a
  // timer. One closed without a refusal sets the run of bad seconds back to 0.
  if (now - budget.secondStart >= 1.0) {
    budget.secondsOver = budget.overThisSecond ? budget.secondsOver + 1 : 0;
    budget.overThisSecond = false;
    budget.secondStart = now;
  }
  // Refusals are forgiven only once both allowances are full again. A sender that pauses just long
  // enough to pay for a few more messages keeps its count.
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
  // secondsOver holds closed seconds only; the 1 added is the current second, which has just had a
  // refusal. With a bound of 3, two bad seconds in a row and a refusal in the third end the
  // connection. A torrent does not wait for that.
  if (budget.secondsOver + 1 < net::kFloodSeconds && !torrent) return false;
  const auto peer = peers_.find(connection);
  const int owner = peer == peers_.end() ? net::kNoOwner : peer->second;
  // What it still had waiting goes with it, unread.
  const size_t unread = transport_->GetWaitingBytes(connection);
  if (torrent) {
    CrashLog("[CNetSession::Guard] connection %d (owner %d) stayed over its budget by %d messages: disconnected, "
             "%zu bytes unread dropped\n",
             connection, owner, budget.dropsSinceFull, unread);
  } else {
    CrashLog("[CNetSession::Guard] connection %d (owner %d) stayed over its budget for %d s: disconnected, "
             "%zu bytes unread dropped\n",
             connection, owner, net::kFloodSeconds, unread);
  }
  // The address is asked for before Drop, while the transport still has the connection. Without
  // one there is nothing to hold off, and the connection is only dropped.
  const std::string address = AttemptKey(connection);
  if (!address.empty()) {
    floodCuts_.Failed(address, now);
    CrashLog("[CNetSession::Guard] %s is held off for %.0f s: its joins are refused\n", address.c_str(),
             floodCuts_.HoldOff(address, now));
  }
  ClosePending(connection);
  transport_->Drop(connection);
  return false;
}

// Room is made before the newcomer is recorded, so it can never be the one forgotten. The bound
// over all joins is applied first, then the one for its address.
void CNetSession::OpenPendingJoin(int connection) {
  const std::string address = AttemptKey(connection);
  while (join_.pendingSince.size() >= net::kMaxPendingJoins) ForgetOldestPending(std::string());
  // Counted afresh on each turn of the loop below, because every ForgetOldestPending takes an
  // entry out of the map.
  const auto fromAddress = [&] {
    return static_cast<size_t>(std::count_if(join_.pendingAddress.begin(), join_.pendingAddress.end(),
                                             [&](const auto& entry) { return entry.second == address; }));
  };
  while (!join_.pendingSince.empty() && fromAddress() >= net::kMaxPendingPerAddress) ForgetOldestPending(address);
  join_.pendingSince[connection] = GuardNow();
  join_.pendingAddress[connection] = address;
  SendChallenge(connection);
}

// The oldest of the address (of all, for an empty one) that has said
// nothing; a held wrong answer only when no silent one is left.
void CNetSession::ForgetOldestPending(const std::string& address) {
  // Connection 0 stands for none found yet.
  int oldest = 0;
  bool oldestHeld = true;
  double oldestSince = 0.0;
  for (const auto& [connection, since] : join_.pendingSince) {
    if (!address.empty() && join_.pendingAddress[connection] != address) continue;
    const bool held = join_.heldVerdicts.count(connection) != 0;
    // Silent beats held, then the earlier time wins. Take 4 held since 10, 5 silent since 20 and 6
    // silent since 15, met in that order: 5 replaces 4 because it is silent, 6 replaces 5 because
    // 15 is earlier, and 6 is forgotten.
    if (oldest != 0 && (held > oldestHeld || (held == oldestHeld && since >= oldestSince))) continue;
    oldest = connection;
    oldestHeld = held;
    oldestSince = since;
  }
  if (oldest == 0) return;
  ClosePending(oldest);
  ++join_.forgotten;
  transport_->Forget(oldest);
}

// Clears the records of a join together, so that the tables keep agreeing on which connections are
// pending. The budget goes too: a connection admitted after this starts with a new one.
void CNetSession::ClosePending(int connection) {
  join_.pending.erase(connection);
  join_.pendingSince.erase(connection);
  join_.pendingAddress.erase(connection);
  join_.heldVerdicts.erase(connection);
  budgets_.erase(connection);
}

// Only notes the time; ExpirePendingJoins sends the refusal once it has come. Until then the join
// deadline does not apply to this connection.
void CNetSession::HoldWrongAnswer(int connection, double until) { join_.heldVerdicts[connection] = until; }

void CNetSession::ExpirePendingJoins() {
  if (role_ != ERole::Server || join_.pendingSince.empty()) return;
  const double now = GuardNow();
  // Logs the running total, not the increase, and only when it has changed and 10 s have passed
  // since the last report or the clock went back.
  if (join_.forgotten != join_.forgottenReported &&
      (join_.forgottenReportedAt < 0.0 || now < join_.forgottenReportedAt || now - join_.forgottenReportedAt >= 10.0)) {
    CrashLog("[CNetSession::Guard] %llu silent connections forgotten so far to keep room for new joins\n",
             static_cast<unsigned long long>(join_.forgotten));
    join_.forgottenReported = join_.forgotten;
    join_.forgottenReportedAt = now;
  }
  // Collected first and refused after the loop, so that no refusal can change pendingSince while
  // it is being walked.
  std::vector<int> late;
  std::vector<int> wrong;
  for (auto& [connection, since] : join_.pendingSince) {
    // After the clock was set back, the wait counts from the new time.
    if (now < since) since = now;
    const auto held = join_.heldVerdicts.find(connection);
    if (held != join_.heldVerdicts.end()) {
      // A hold more than an hour ahead is taken as a sign that the clock was set back. One ending
      // at 5003, seen when the clock reads 2, is answered now instead of 5001 s later.
      if (now >= held->second || now + 3600.0 < held->second) wrong.push_back(connection);
    } else if (now - since > net::kJoinDeadline) {
      late.push_back(connection);
    }
  }
  for (int connection : late) Refuse(connection, net::kRefusedTimedOut, "no answer to the join challenge");
  for (int connection : wrong) Refuse(connection, net::kRefusedPassword, "wrong password");
}

bool CNetSession::AdmitIfRoom(int connection) {
  // The gate is asked only when the address has room, and no gate means no further condition. The
  // pending records are still in place when Refuse is called.
  if (!AddressHasRoom(connection) || (joinGate_ && !joinGate_())) {
    Refuse(connection, net::kRefusedFull, "ServerFull");
    return false;
  }
  // Must come before AdmitPeer, or it would erase a budget belonging to the admitted peer.
  ClosePending(connection);
  AdmitPeer(connection);
  return true;
}

bool CNetSession::AddressHasRoom(int connection) const {
  const std::string address = AttemptKey(connection);
  if (address.empty()) return true;
  // Counts admitted peers only, and the joining connection is not among them yet. With a bound of
  // 4, the fourth join from an address passes and the fifth is refused.
  size_t held = 0;
  for (const auto& [peer, owner] : peers_) held += transport_->GetPeerAddress(peer) == address ? 1 : 0;
  if (held < net::kMaxPeersPerAddress) return true;
  CrashLog("[CNetSession::Guard] %s already holds %zu places: a join from it is refused\n", address.c_str(), held);
  return false;
}

// Every call renews the time last heard, but only a message about objects marks the peer as
// playing, which moves it from the load deadline to the silence bound. An unwatched connection is
// not added.
void CNetSession::WatchPeer(int connection, bool aboutObjects) {
  const auto found = watched_.find(connection);
  if (found == watched_.end()) return;
  found->second.heardAt = GuardNow();
  if (aboutObjects) found->second.playing = true;
}

// Closes the joined peers that never loaded the session's level, and those
// that played and then fell silent.
void CNetSession::ExpireIdlePeers() {
  if (role_ != ERole::Server || watched_.empty()) return;
  const double now = GuardNow();
  struct Idle {
    int connection;
    const char* what;
    double bound;
  };
  // Dropping erases from watched_, which must not happen while the loop below walks it.
  std::vector<Idle> idle;
  for (auto& [connection, watch] : watched_) {
    // A level change may set the clock back.
    watch.heardAt = std::min(watch.heardAt, now);
    watch.levelSince = std::min(watch.levelSince, now);
    // A peer that is not playing yet is never judged by its silence, and while the session has no
    // level path the load deadline does not run either.
    if (!watch.playing && !join_.levelPath.empty() && now - watch.levelSince > net::kLoadDeadline) {
      idle.push_back({connection, "did not load the level", net::kLoadDeadline});
    } else if (watch.playing && now - watch.heardAt > net::kSilentPeerSeconds) {
      idle.push_back({connection, "said nothing", net::kSilentPeerSeconds});
    }
  }
  for (const Idle& peer : idle) {
    const auto found = peers_.find(peer.connection);
    const int owner = found == peers_.end() ? net::kNoOwner : found->second;
    // The admin is to see who held a place for nothing.
    const std::string address = AttemptKey(peer.connection);
    const std::string from = address.empty() ? std::string() : " (" + address + ")";
    CrashLogWarning("[CNetSession::Guard] client %d%s %s in %.0f s: disconnected\n", owner, from.c_str(), peer.what,
                    peer.bound);
    watched_.erase(peer.connection);
    budgets_.erase(peer.connection);
    transport_->Drop(peer.connection);
  }
}

// Counts distinct connections over all the tables, so one with several records counts once, and
// one whose record was left behind in a single table still shows.
size_t CNetSession::GetKnownConnectionCount() const {
  std::set<int> known;
  const auto add = [&](const auto& records) {
    for (const auto& entry : records) known.insert(entry.first);
  };
  add(peers_);
  add(budgets_);
  add(watched_);
  add(join_.pending);
  add(join_.pendingSince);
  add(join_.pendingAddress);
  add(join_.heldVerdicts);
  return known.size();
}

// The address by which joins are limited and held off. It is empty without a transport, and the
// limits per address then let the connection through.
std::string CNetSession::AttemptKey(int connection) const {
  return transport_ ? transport_->GetPeerAddress(connection) : std::string();
}

std::string CNetSession::GetPeerAddress(int ownerId) const {
  if (role_ != ERole::Server || !transport_ || ownerId == net::kServerOwnerID) return std::string();
  // ConnectionOfOwner gives 0 for an owner without a connection, which becomes an empty address.
  const int connection = ConnectionOfOwner(ownerId);
  return connection == 0 ? std::string() : transport_->GetPeerAddress(connection);
}

void CNetSession::Flush() {
  if (transport_) transport_->Flush();
}
