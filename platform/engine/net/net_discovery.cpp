/*
 * Lets a server and a searcher on the same machine find each other over loopback UDP. Announce
 * binds a port and keeps the record, StartSearch sends the filter to the ports of the range, and
 * Poll does the rest: it answers waiting queries, hands found records to the listener and ends the
 * search when its window has passed. The listener is called from inside Poll. A closed socket is
 * -1 and an idle search has no listener; the code tests these to know what is running.
 */
#include "platform/engine/net/net_discovery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace net::discovery {
namespace {
constexpr char kQueryMagic[4] = {'Z', 'X', 'Q', '1'};
// A flood of datagrams cannot hold the frame.
constexpr int kMaxDatagramsPerPoll = 64;

sockaddr_in LoopbackAt(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A non-blocking UDP socket bound on 127.0.0.1 at the port (0: any); -1 when
// the port is taken.
int OpenSocket(int port) {
  // Non-blocking matters: the receive loops stop when a read returns -1 on an empty queue, where a
  // blocking socket would stall the frame.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = LoopbackAt(port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void CloseSocket(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool FromLoopback(const sockaddr_in& from) {
  return from.sin_family == AF_INET && from.sin_addr.s_addr == htonl(INADDR_LOOPBACK);
}

// Shifts put the lowest byte first on any processor: 10101 is 0x2775 and becomes 75 27 00 00.
void PutQueryInt32(uint8_t* bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetQueryInt32(const uint8_t* bytes) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}
}  // namespace

Filter AnyFilter() {
  Filter filter;
  filter.fill(kAny);
  return filter;
}

int32_t GetInt32(const Record& record, size_t offset) {
  if (offset + 4 > record.size()) return 0;
  return GetQueryInt32(record.data() + offset);
}

void PutInt32(Record& record, size_t offset, int32_t value) {
  if (offset + 4 > record.size()) return;
  PutQueryInt32(record.data() + offset, value);
}

std::string GetText(const Record& record, size_t offset, size_t size) {
  if (offset >= record.size()) return std::string();
  const size_t end = std::min(offset + size, record.size());
  const auto first = record.begin() + static_cast<std::ptrdiff_t>(offset);
  const auto last = std::find(first, record.begin() + static_cast<std::ptrdiff_t>(end), uint8_t{0});
  return std::string(first, last);
}

void PutText(Record& record, size_t offset, size_t size, const std::string& text) {
  if (size == 0 || offset + size > record.size()) return;
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset), size, uint8_t{0});
  // The field was zeroed first, so keeping back one byte leaves a terminator: a 32-byte field
  // takes 31 characters.
  std::memcpy(record.data() + offset, text.data(), std::min(text.size(), size - 1));
}

bool Matches(const Filter& filter, const Record& record) {
  const int32_t gameType = filter[kFilterGameTypeEntry];
  if (gameType != kAny && gameType != GetInt32(record, kGameTypeOffset)) return false;
  const int32_t map = filter[kFilterMapEntry];
  if (map != kAny && map != GetInt32(record, kLevelIdOffset)) return false;
  const int32_t track = filter[kFilterTrackEntry];
  if (track != kAny && track != GetInt32(record, kTrackOffset)) return false;
  const int32_t content = filter[kFilterContentEntry];
  const auto required = static_cast<uint32_t>(GetInt32(record, kContentOffset));
  // Content packs are bits: a server requiring 6 against a searcher holding 2 leaves bit 4 and is
  // refused, while holding 7 leaves nothing and matches.
  return content == kAny || (required & ~static_cast<uint32_t>(content)) == 0;
}
}  // namespace net::discovery

namespace dsc = net::discovery;

IServerSearchListener::~IServerSearchListener() { engine::Discovery().CancelSearch(this); }

CServerDiscovery::~CServerDiscovery() {
  dsc::CloseSocket(announceSocket_);
  dsc::CloseSocket(searchSocket_);
}

void CServerDiscovery::SetPortRange(int firstPort, int count) {
  // The last port must exist too: eight ports from 65528 end at 65535 and pass, while from 65529
  // they are refused and the old range stays.
  if (firstPort <= 0 || count <= 0 || firstPort + count - 1 > 65535) return;
  firstPort_ = firstPort;
  portCount_ = count;
}

bool CServerDiscovery::Announce(const dsc::Record& record) {
  record_ = record;
  // Already bound, only the record changes and the port stays the same.
  if (announceSocket_ >= 0) return true;
  for (int port = firstPort_; port < firstPort_ + portCount_; ++port) {
    announceSocket_ = dsc::OpenSocket(port);
    if (announceSocket_ >= 0) {
      announcePort_ = port;
      return true;
    }
  }
  return false;
}

void CServerDiscovery::StopAnnouncing() {
  dsc::CloseSocket(announceSocket_);
  announcePort_ = 0;
}

bool CServerDiscovery::StartSearch(IServerSearchListener* listener, const dsc::Filter& filter, double window) {
  dsc::CloseSocket(searchSocket_);
  // The old search goes before any check, so a failed start leaves none running; the replaced
  // listener is not told.
  listener_ = nullptr;
  if (!listener) return false;
  searchWindow_ = window > 0.0 ? window : dsc::kSearchWindow;
  searchSocket_ = dsc::OpenSocket(0);
  if (searchSocket_ < 0) return false;
  listener_ = listener;
  filter_ = filter;
  // Negative means the clock has not started; the first GatherAnswers sets it, since no engine
  // time is passed in here.
  searchStart_ = -1.0;
  answeredPorts_.clear();
  uint8_t query[dsc::kQuerySize];
  std::memcpy(query, dsc::kQueryMagic, sizeof(dsc::kQueryMagic));
  for (size_t i = 0; i < dsc::kFilterSize; ++i) dsc::PutQueryInt32(query + 4 + 4 * i, filter[i]);
  for (int port = firstPort_; port < firstPort_ + portCount_; ++port) {
    const sockaddr_in to = dsc::LoopbackAt(port);
    // A port nobody holds simply never answers.
    (void)::sendto(searchSocket_, query, sizeof(query), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  }
  return true;
}

void CServerDiscovery::CancelSearch(const IServerSearchListener* listener) {
  // Only the listener being served can cancel, so the destructor of another one leaves the search
  // alone.
  if (!listener || listener != listener_) return;
  listener_ = nullptr;
  dsc::CloseSocket(searchSocket_);
}

void CServerDiscovery::Poll(double now) {
  // Answering first lets a server and a search in the same process meet within one poll.
  AnswerQueries();
  GatherAnswers(now);
}

void CServerDiscovery::AnswerQueries() {
  if (announceSocket_ < 0) return;
  for (int i = 0; i < dsc::kMaxDatagramsPerPoll; ++i) {
    // The extra byte exposes a long datagram: the read is cut to the buffer, so 37 bytes means
    // more than 36 were sent.
    uint8_t query[dsc::kQuerySize + 1];
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    const ssize_t got =
        ::recvfrom(announceSocket_, query, sizeof(query), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) return;
    if (static_cast<size_t>(got) != dsc::kQuerySize || !dsc::FromLoopback(from) ||
        std::memcmp(query, dsc::kQueryMagic, sizeof(dsc::kQueryMagic)) != 0) {
      ++dropped_;
      continue;
    }
    dsc::Filter filter{};
    for (size_t k = 0; k < dsc::kFilterSize; ++k) filter[k] = dsc::GetQueryInt32(query + 4 + 4 * k);
    if (!dsc::Matches(filter, record_)) continue;
    (void)::sendto(announceSocket_, record_.data(), record_.size(), 0, reinterpret_cast<const sockaddr*>(&from),
                   sizeof(from));
  }
}

void CServerDiscovery::GatherAnswers(double now) {
  if (!listener_) return;
  if (searchStart_ < 0.0) searchStart_ = now;
  // The listener is tested again each round because OnServerFound may cancel the search, which
  // also closes the socket being read.
  for (int i = 0; i < dsc::kMaxDatagramsPerPoll && listener_; ++i) {
    dsc::Record record{};
    uint8_t spare = 0;
    iovec parts[2] = {{record.data(), record.size()}, {&spare, 1}};
    sockaddr_in from{};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof(from);
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    const ssize_t got = ::recvmsg(searchSocket_, &message, 0);
    if (got < 0) break;
    const int port = ntohs(from.sin_port);
    const bool inRange = port >= firstPort_ && port < firstPort_ + portCount_;
    const bool again = std::find(answeredPorts_.begin(), answeredPorts_.end(), port) != answeredPorts_.end();
    // A second answer from one port counts as dropped, so a server is reported once per search.
    if (static_cast<size_t>(got) != dsc::kRecordSize || !dsc::FromLoopback(from) || !inRange || again) {
      ++dropped_;
      continue;
    }
    answeredPorts_.push_back(port);
    // Who answered is the datagram's sender, not what its bytes claim.
    dsc::PutInt32(record, dsc::kAddressOffset, static_cast<int32_t>(dsc::kLoopbackAddress));
    // Time runs from the first gathering poll to the one that reads the answer: 10.0 to 10.05
    // gives 50 ms, and an answer read in that first poll gives 0.
    const float ping = static_cast<float>((now - searchStart_) * 1000.0);
    std::memcpy(record.data() + dsc::kPingOffset, &ping, sizeof(ping));
    listener_->OnServerFound(record);
  }
  // Checked after reading, so answers already waiting are delivered, up to the datagram limit,
  // before the end is told.
  if (listener_ && now - searchStart_ >= searchWindow_) EndSearch();
}

void CServerDiscovery::EndSearch() {
  IServerSearchListener* listener = listener_;
  // The search is cleared before the callback, so a new one started from OnServerFoundEnd is not
  // wiped out.
  listener_ = nullptr;
  dsc::CloseSocket(searchSocket_);
  listener->OnServerFoundEnd();
}

// A running search ends here without OnServerFoundEnd.
void CServerDiscovery::Reset() {
  StopAnnouncing();
  dsc::CloseSocket(searchSocket_);
  listener_ = nullptr;
  record_.fill(0);
  firstPort_ = dsc::kDefaultFirstPort;
  portCount_ = dsc::kDefaultPortCount;
  answeredPorts_.clear();
  dropped_ = 0;
}

namespace engine {
CServerDiscovery& Discovery() {
  // Never destroyed: listeners withdraw from it while statics go.
  static auto* discovery = new CServerDiscovery;
  return *discovery;
}
}  // namespace engine
