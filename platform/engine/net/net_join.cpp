// Joining a server: the version, the password challenge and the level the
// server plays. See net_session.h for the wire form.

#include <sodium.h>

#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_transport.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace {
constexpr uint8_t kKindChallenge = 8;
constexpr uint8_t kKindJoin = 9;
constexpr uint8_t kKindRefused = 10;
constexpr uint8_t kKindLevel = 11;
constexpr uint8_t kKindSessionData = 12;
constexpr size_t kMaxReasonBytes = 128;
}  // namespace

void net::ComputeJoinProof(const std::string& password, const uint8_t (&challenge)[kChallengeSize],
                           uint8_t (&proof)[kChallengeSize]) {
  // BLAKE2b takes keys of 16 to 64 bytes: the password is hashed to one.
  uint8_t key[crypto_generichash_KEYBYTES];
  crypto_generichash(key, sizeof key, reinterpret_cast<const uint8_t*>(password.data()), password.size(), nullptr, 0);
  crypto_generichash(proof, sizeof proof, challenge, sizeof challenge, key, sizeof key);
  sodium_memzero(key, sizeof key);
}

void CNetSession::EnableJoinChallenge(const std::string& password) {
  join_.enabled = true;
  join_.password = password;
}

void CNetSession::SetJoinCredentials(int32_t version, const std::string& password) {
  join_.version = version;
  join_.credentials = password;
}

void CNetSession::SetSessionLevel(const std::string& levelPath, uint32_t checksum) {
  join_.levelPath = levelPath;
  join_.levelChecksum = checksum;
  if (role_ != ERole::Server) return;
  // Everyone loads the new level: each has its deadline again.
  const double now = engine::Tools().GetTime();
  for (auto& [connection, watch] : watched_) watch = PeerWatch{now, now, false};
  for (const auto& [connection, owner] : peers_) SendLevelTo(connection);
}

void CNetSession::SendLevelTo(int connection) {
  if (join_.levelPath.empty() || !transport_) return;
  CNetMessageWriter frame;
  frame.WriteUInt8(kKindLevel);
  frame.WriteText(join_.levelPath);
  frame.WriteUInt32(join_.levelChecksum);
  if (frame.IsValid()) transport_->Send(connection, frame.GetBytes().data(), frame.GetSize());
}

void CNetSession::SendChallenge(int connection) {
  std::vector<uint8_t> challenge;
  CNetMessageWriter frame;
  frame.WriteUInt8(kKindChallenge);
  frame.WriteUInt8(join_.password.empty() ? 0 : 1);
  if (!join_.password.empty()) {
    // Fresh for every connection, so a recorded answer opens nothing.
    challenge.resize(net::kChallengeSize);
    randombytes_buf(challenge.data(), challenge.size());
    frame.WriteBytes(challenge.data(), challenge.size());
  }
  join_.pending[connection] = std::move(challenge);
  transport_->Send(connection, frame.GetBytes().data(), frame.GetSize());
}

bool CNetSession::HandleJoinKind(int connection, uint8_t kind, CNetMessageReader& frame) {
  if (role_ == ERole::Server) {
    if (!join_.pending.count(connection)) return false;
    // Until it has joined, a connection is heard for its join alone, and
    // once only.
    if (kind == kKindJoin && !join_.heldVerdicts.count(connection)) {
      HandleJoin(connection, frame);
    } else {
      ++dropped_;
    }
    return true;
  }
  if (role_ != ERole::Client || connection != serverConnection_) return false;
  if (kind == kKindChallenge) {
    HandleChallenge(frame);
  } else if (kind == kKindRefused) {
    HandleRefused(frame);
  } else if (kind == kKindLevel) {
    HandleLevel(frame);
  } else if (kind == kKindSessionData) {
    HandleSessionData(frame);
  } else {
    return false;
  }
  return true;
}

void CNetSession::HandleJoin(int connection, CNetMessageReader& frame) {
  int32_t version = 0;
  uint8_t hasProof = 0;
  uint8_t proof[net::kChallengeSize] = {};
  frame.ReadInt32(version);
  frame.ReadUInt8(hasProof);
  if (hasProof == 1) frame.ReadBytes(proof, sizeof proof);
  if (!frame.IsComplete() || hasProof > 1) {
    ++dropped_;
    Refuse(connection, net::kRefusedPassword, "malformed join");
    return;
  }
  if (version != net::kJoinVersion) {
    Refuse(connection, net::kRefusedVersion, "incompatible version");
    return;
  }
  const std::vector<uint8_t>& challenge = join_.pending[connection];
  if (!join_.password.empty()) {
    // Counted by address: a guesser who reconnects keeps its count. Every
    // answer is checked, and a right one comes in whatever the address
    // guessed before; a wrong one hears so only once the address's hold-off
    // has passed, and waits for it in a place of the address's bounded
    // share of new connections, so the guesses an address can have in
    // flight, and so their rate, stay bounded.
    const std::string key = AttemptKey(connection);
    const double now = engine::Tools().GetTime();
    uint8_t nonce[net::kChallengeSize];
    std::copy(challenge.begin(), challenge.end(), nonce);
    uint8_t expected[net::kChallengeSize];
    net::ComputeJoinProof(join_.password, nonce, expected);
    const bool matches = hasProof == 1 && sodium_memcmp(expected, proof, sizeof proof) == 0;
    sodium_memzero(expected, sizeof expected);
    if (!matches) {
      joinAttempts_.Failed(key, now);
      const double until = now + joinAttempts_.HoldOff(key, now);
      if (until <= now) {
        Refuse(connection, net::kRefusedPassword, "wrong password");
      } else {
        HoldWrongAnswer(connection, until);
      }
      return;
    }
    // The count stays: one right answer on an address shared with a guesser
    // must not give the guesser its free tries back.
  }
  if (!AdmitIfRoom(connection)) return;
  CrashLog("[CNetSession::Join] client %d joined\n", peers_[connection]);
}

void CNetSession::Refuse(int connection, uint8_t state, const std::string& reason) {
  SendRefusal(connection, state, reason);
  CrashLog("[CNetSession::Join] refused a join: %s\n", reason.c_str());
}

void CNetSession::SendRefusal(int connection, uint8_t state, const std::string& reason) {
  CNetMessageWriter frame;
  frame.WriteUInt8(kKindRefused);
  frame.WriteUInt8(state);
  frame.WriteText(reason.substr(0, kMaxReasonBytes));
  transport_->Send(connection, frame.GetBytes().data(), frame.GetSize());
  ClosePending(connection);
  transport_->Disconnect(connection);
}

bool CNetSession::RefuseIfHeldOff(int connection) {
  if (role_ != ERole::Server) return false;
  const std::string address = AttemptKey(connection);
  if (address.empty()) return false;
  const double hold = floodCuts_.HoldOff(address, engine::Tools().GetTime());
  // A hold longer than any cut gives is a clock set back by a level change.
  if (!(hold > 0.0 && hold <= net::kLongestFloodHoldOff)) return false;
  // Told why but not logged: a flooder may knock many times a second, and
  // its hold was logged when it began.
  SendRefusal(connection, net::kRefusedHeldOff, "held off after flooding");
  return true;
}

void CNetSession::HandleChallenge(CNetMessageReader& frame) {
  uint8_t asksPassword = 0;
  uint8_t challenge[net::kChallengeSize] = {};
  frame.ReadUInt8(asksPassword);
  if (asksPassword == 1) frame.ReadBytes(challenge, sizeof challenge);
  if (!frame.IsComplete() || asksPassword > 1 || localOwnerId_ != net::kNoOwner) {
    ++dropped_;
    return;
  }
  CNetMessageWriter answer;
  answer.WriteUInt8(kKindJoin);
  answer.WriteInt32(join_.version);
  answer.WriteUInt8(asksPassword);
  if (asksPassword == 1) {
    uint8_t proof[net::kChallengeSize];
    net::ComputeJoinProof(join_.credentials, challenge, proof);
    answer.WriteBytes(proof, sizeof proof);
  }
  transport_->Send(serverConnection_, answer.GetBytes().data(), answer.GetSize());
}

void CNetSession::HandleRefused(CNetMessageReader& frame) {
  uint8_t state = 0;
  std::string reason;
  frame.ReadUInt8(state);
  frame.ReadText(reason);
  if (!frame.IsComplete() || state == 1 || localOwnerId_ != net::kNoOwner) {
    ++dropped_;
    return;
  }
  join_.refusal = reason.empty() ? "refused" : reason.substr(0, kMaxReasonBytes);
  join_.refusalState = state;
  CrashLogWarning("[CNetSession::Join] the server refused the join: %.128s\n", join_.refusal.c_str());
}

void CNetSession::HandleLevel(CNetMessageReader& frame) {
  std::string levelPath;
  uint32_t checksum = 0;
  frame.ReadText(levelPath);
  frame.ReadUInt32(checksum);
  if (!frame.IsComplete() || levelPath.empty()) {
    ++dropped_;
    return;
  }
  join_.levelPath = levelPath;
  join_.levelChecksum = checksum;
  if (levelHandler_) levelHandler_(levelPath, checksum);
}

bool CNetSession::SendSessionData() {
  if (role_ != ERole::Server || !join_.sessionData.IsValid() || join_.sessionData.GetSize() == 0) return false;
  join_.sentSessionData = join_.sessionData.GetBytes();
  join_.sessionData.Clear();
  for (const auto& [connection, owner] : peers_) SendSessionDataTo(connection);
  return true;
}

void CNetSession::SendSessionDataTo(int connection) {
  if (join_.sentSessionData.empty() || !transport_) return;
  CNetMessageWriter frame;
  frame.WriteUInt8(kKindSessionData);
  frame.WriteUInt16(static_cast<uint16_t>(join_.sentSessionData.size()));
  frame.WriteBytes(join_.sentSessionData.data(), join_.sentSessionData.size());
  if (frame.IsValid()) transport_->Send(connection, frame.GetBytes().data(), frame.GetSize());
}

void CNetSession::HandleSessionData(CNetMessageReader& frame) {
  uint16_t size = 0;
  frame.ReadUInt16(size);
  std::vector<uint8_t> bytes(frame.IsValid() ? size : 0);
  frame.ReadBytes(bytes.data(), bytes.size());
  // Only a joined client holds the server's data, and only a whole frame.
  if (!frame.IsComplete() || bytes.empty() || localOwnerId_ == net::kNoOwner || join_.readingSessionData) {
    ++dropped_;
    return;
  }
  join_.receivedSessionData = std::move(bytes);
  join_.sessionDataReader = CNetMessageReader(join_.receivedSessionData.data(), join_.receivedSessionData.size());
  join_.readingSessionData = true;
  if (sessionDataHandler_) sessionDataHandler_();
  join_.readingSessionData = false;
  join_.sessionDataReader = CNetMessageReader();
}
