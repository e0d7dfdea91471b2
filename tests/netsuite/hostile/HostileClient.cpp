// A hostile peer of a server, straight on ENet, for the two-process tests:
//
// Its seconds are the server's game seconds: at the suite's pace
// (ZX_REALTIME_SCALE game seconds to each wall second) they pass as fast as
// the server's own.
//
//   netsuite_hostile flood <port> <seconds>
//     joins (as any player may, without a password) and then sends at full
//     speed for the seconds: the engine's time probes, the game mode's
//     pings and chat, and malformed frames. Joins again whenever the server
//     closes the link. Prints "joined", then at its end
//     "flood sent <packets> joins <n> closed <n>".
//   netsuite_hostile silent <port> <count> <seconds> [once]
//     holds that many connections that never answer the join challenge,
//     opening a new one for every one the server closes (with "once", a
//     closed one stays closed). Prints "silent <n> open" once all are up,
//     or with as many as got in after kOpenWait seconds, then at its end
//     "silent closed <n>".
//   netsuite_hostile idle <port> <count> <seconds>
//     joins with that many connections (as any player may, without a
//     password), then says nothing on any of them; a closed one stays
//     closed. Prints "idle <n> joined" once all are in, or with as many as
//     got in after kOpenWait seconds, "idle dropped" for each one the server
//     closes after its welcome, and at its end "idle closed <n>".
//   netsuite_hostile forge <port> <seconds> <finish time>
//     joins (as any player may, without a password) and then, as an honest
//     client keeps its link, probes the server's clock every second; with
//     each probe it tells the server, as if it were each player's owner,
//     that every player it has heard of finished in the given seconds. It
//     never loads the level and never gets ready; a closed link stays
//     closed. Prints "forge joined <owner>", "forge dropped" when the server
//     closes it, and at its end "forge sent <n> closed <n>".
// The wire forms are the engine's (net_session.h) and the game mode's, and
// are written here by hand on purpose: a hostile peer does not use ours.

#include <enet/enet.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr uint8_t kKindObjectMessage = 1;
constexpr uint8_t kKindWelcome = 2;
constexpr uint8_t kKindCreated = 3;
constexpr uint8_t kKindOwnerChanged = 4;
constexpr uint8_t kKindChallenge = 8;
constexpr uint8_t kKindJoin = 9;
constexpr uint8_t kKindTimeProbe = 12;
constexpr int32_t kJoinVersion = 10001;
constexpr int32_t kMsgPingRequest = 60;
constexpr int32_t kMsgNoticeFromClient = 64;
constexpr int32_t kNoticeChat = 31;
constexpr int32_t kMsgEndRaceTime = 78;

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutWide(std::vector<uint8_t>& out, const std::string& ascii) {
  Put16(out, static_cast<uint16_t>(ascii.size()));
  for (const char c : ascii) Put16(out, static_cast<uint16_t>(static_cast<unsigned char>(c)));
}
uint32_t Get32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

ENetAddress Loopback(int port) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = static_cast<enet_uint16>(port);
  return address;
}

void Send(ENetPeer* peer, const std::vector<uint8_t>& bytes, bool reliable) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

// The server's challenge is answered with a join of the game's version and
// no password, as a player's client does.
void AnswerChallenge(ENetPeer* peer) {
  std::vector<uint8_t> join{kKindJoin};
  Put32(join, kJoinVersion);
  join.push_back(0);
  Send(peer, join, true);
}

std::vector<uint8_t> ObjectMessage(int32_t target, int32_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> frame{kKindObjectMessage};
  Put32(frame, static_cast<uint32_t>(target));
  Put32(frame, static_cast<uint32_t>(type));
  Put16(frame, static_cast<uint16_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// A chat line as a client's mode sends its notices.
std::vector<uint8_t> ChatPayload(int line) {
  std::vector<uint8_t> payload;
  Put32(payload, kNoticeChat);
  Put32(payload, kNoticeChat);
  for (int i = 0; i < 3; ++i) Put32(payload, static_cast<uint32_t>(-1));
  Put32(payload, 0);
  PutWide(payload, "\x1b[2J flood " + std::to_string(line) + "\x07");
  PutWide(payload, "");
  payload.push_back(0);
  for (int i = 0; i < 3; ++i) Put32(payload, 0);
  Put16(payload, 0);
  payload.insert(payload.end(), {0, 0, 0, 0});
  Put32(payload, 0);
  return payload;
}

struct Flooder {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  int port = 0;
  bool joined = false;
  int32_t modeNetId = 0;
  long sent = 0;
  int joins = 0;
  int closed = 0;
  std::mt19937 random{12345};

  void Connect() {
    const ENetAddress server = Loopback(port);
    peer = enet_host_connect(host, &server, 1, 0);
    joined = false;
  }
  void OnFrame(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == kKindChallenge) {
      AnswerChallenge(peer);
    } else if (size == 5 && data[0] == kKindWelcome) {
      joined = true;
      ++joins;
      if (joins == 1) {
        std::printf("joined\n");
        std::fflush(stdout);
      }
    } else if (size > 11 && data[0] == kKindCreated) {
      const uint16_t length = static_cast<uint16_t>(data[9] | data[10] << 8);
      if (11u + length <= size && std::string(reinterpret_cast<const char*>(data + 11), length).find("GameMode") !=
                                      std::string::npos) {
        modeNetId = static_cast<int32_t>(Get32(data + 1));
      }
    }
  }
  void Service() {
    ENetEvent event;
    for (int i = 0; i < 4096 && enet_host_service(host, &event, 0) > 0; ++i) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        OnFrame(event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        ++closed;
        Connect();
      }
    }
  }
  void Burst(int round) {
    if (!joined) return;
    std::vector<uint8_t> probe{kKindTimeProbe};
    const double at = round * 0.001;
    uint64_t bits = 0;
    std::memcpy(&bits, &at, sizeof bits);
    Put32(probe, static_cast<uint32_t>(bits));
    Put32(probe, static_cast<uint32_t>(bits >> 32));
    // Unsequenced and unreliable: nothing piles up here, all of it arrives.
    Send(peer, probe, false);
    if (modeNetId != 0) {
      std::vector<uint8_t> ping;
      Put32(ping, 0);
      Send(peer, ObjectMessage(modeNetId, kMsgPingRequest, ping), false);
      Send(peer, ObjectMessage(modeNetId, kMsgNoticeFromClient, ChatPayload(round)), false);
    }
    // Malformed: a random kind and length, and an object message whose
    // stated size lies.
    std::vector<uint8_t> junk(1 + random() % 64);
    for (uint8_t& byte : junk) byte = static_cast<uint8_t>(random());
    Send(peer, junk, false);
    std::vector<uint8_t> lying = ObjectMessage(modeNetId, kMsgNoticeFromClient, {1, 2, 3});
    lying[9] = 0xFF;
    Send(peer, lying, false);
    sent += modeNetId != 0 ? 5 : 3;
  }
};

// The server's game clock runs ZX_REALTIME_SCALE seconds to each wall
// second under the suite's pace, and its deadlines (an idle joiner closed,
// a flood cut off) are counted in game seconds: so are this peer's.
double WallSeconds(double gameSeconds) {
  const char* text = std::getenv("ZX_REALTIME_SCALE");
  const double scale = text ? std::strtod(text, nullptr) : 1.0;
  return scale >= 1.0 && scale <= 64.0 ? gameSeconds / scale : gameSeconds;
}

Clock::time_point After(double gameSeconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(WallSeconds(gameSeconds)));
}

int Flood(int port, double seconds) {
  // A flooder elsewhere on the network costs the server no processor time;
  // sharing the suite's machine (two cores in CI) it would starve the
  // server and its honest players of the processor instead of testing how
  // the server handles the packets, so it takes only what they leave.
  setpriority(PRIO_PROCESS, 0, 19);
  Flooder flooder;
  flooder.port = port;
  flooder.host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!flooder.host) return 1;
  flooder.Connect();
  const Clock::time_point end = After(seconds);
  for (int round = 0; Clock::now() < end; ++round) {
    flooder.Service();
    for (int i = 0; i < 16; ++i) flooder.Burst(round * 16 + i);
    enet_host_flush(flooder.host);
  }
  std::printf("flood sent %ld joins %d closed %d\n", flooder.sent, flooder.joins, flooder.closed);
  enet_host_destroy(flooder.host);
  return 0;
}

constexpr double kOpenWait = 3.0;

// `count` connections to the server from one host of `peers` places, and
// the run's start and end.
struct Crowd {
  ENetHost* host = nullptr;
  ENetAddress server{};
  Clock::time_point start;
  Clock::time_point end;
};

Crowd OpenCrowd(int port, int count, size_t peers, double seconds) {
  Crowd crowd;
  crowd.host = enet_host_create(nullptr, peers, 1, 0, 0);
  if (!crowd.host) return crowd;
  crowd.server = Loopback(port);
  for (int i = 0; i < count; ++i) enet_host_connect(crowd.host, &crowd.server, 1, 0);
  crowd.start = Clock::now();
  crowd.end = After(seconds);
  return crowd;
}

int Silent(int port, int count, double seconds, bool reconnect) {
  const Crowd crowd = OpenCrowd(port, count, static_cast<size_t>(count) * 2, seconds);
  if (!crowd.host) return 1;
  ENetHost* host = crowd.host;
  const ENetAddress server = crowd.server;
  const Clock::time_point start = crowd.start;
  const Clock::time_point end = crowd.end;
  int open = 0;
  int closed = 0;
  bool told = false;
  while (Clock::now() < end) {
    ENetEvent event;
    while (enet_host_service(host, &event, 1) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) ++open;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        // Never an answer, and unless told otherwise another one in its place.
        ++closed;
        if (reconnect) enet_host_connect(host, &server, 1, 0);
      }
    }
    const bool waited = std::chrono::duration<double>(Clock::now() - start).count() >= WallSeconds(kOpenWait);
    if (!told && (open >= count || waited)) {
      told = true;
      std::printf("silent %d open\n", std::min(open, count));
      std::fflush(stdout);
    }
  }
  std::printf("silent closed %d\n", closed);
  enet_host_destroy(host);
  return 0;
}

int Idle(int port, int count, double seconds) {
  const Crowd crowd = OpenCrowd(port, count, static_cast<size_t>(count), seconds);
  if (!crowd.host) return 1;
  ENetHost* host = crowd.host;
  const Clock::time_point start = crowd.start;
  const Clock::time_point end = crowd.end;
  std::vector<ENetPeer*> welcomed;
  int closed = 0;
  bool told = false;
  while (Clock::now() < end) {
    ENetEvent event;
    while (enet_host_service(host, &event, 1) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        const uint8_t* data = event.packet->data;
        const size_t size = event.packet->dataLength;
        if (size >= 2 && data[0] == kKindChallenge) {
          AnswerChallenge(event.peer);
        } else if (size == 5 && data[0] == kKindWelcome) {
          welcomed.push_back(event.peer);
        }
        enet_packet_destroy(event.packet);
      }
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        ++closed;
        if (std::find(welcomed.begin(), welcomed.end(), event.peer) != welcomed.end()) {
          std::printf("idle dropped\n");
          std::fflush(stdout);
        }
      }
    }
    const int in = static_cast<int>(welcomed.size());
    const bool waited = std::chrono::duration<double>(Clock::now() - start).count() >= WallSeconds(kOpenWait);
    if (!told && (in >= count || waited)) {
      told = true;
      std::printf("idle %d joined\n", in);
      std::fflush(stdout);
    }
  }
  std::printf("idle closed %d\n", closed);
  enet_host_destroy(host);
  return 0;
}
// The text a "created" frame names its object's class by, empty when the
// frame is too short for it.
std::string CreatedClass(const uint8_t* data, size_t size) {
  if (size < 11) return std::string();
  const uint16_t length = static_cast<uint16_t>(data[9] | data[10] << 8);
  if (11u + length > size) return std::string();
  return std::string(reinterpret_cast<const char*>(data + 11), length);
}

std::vector<uint8_t> TimeProbe(double at) {
  std::vector<uint8_t> probe{kKindTimeProbe};
  uint64_t bits = 0;
  std::memcpy(&bits, &at, sizeof bits);
  Put32(probe, static_cast<uint32_t>(bits));
  Put32(probe, static_cast<uint32_t>(bits >> 32));
  return probe;
}

struct Forger {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool joined = false;
  bool closed = false;
  std::vector<int32_t> players;
  long sent = 0;

  void OnFrame(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == kKindChallenge) {
      AnswerChallenge(peer);
    } else if (size == 5 && data[0] == kKindWelcome) {
      joined = true;
      std::printf("forge joined %d\n", static_cast<int32_t>(Get32(data + 1)));
      std::fflush(stdout);
    } else if (data[0] == kKindCreated && CreatedClass(data, size).find("NetPlayer") != std::string::npos) {
      const int32_t netId = static_cast<int32_t>(Get32(data + 1));
      if (std::find(players.begin(), players.end(), netId) == players.end()) players.push_back(netId);
    }
  }
  void Service(int waitMs) {
    ENetEvent event;
    while (enet_host_service(host, &event, static_cast<enet_uint32>(waitMs)) > 0) {
      waitMs = 0;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        OnFrame(event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        closed = true;
        std::printf("forge dropped\n");
        std::fflush(stdout);
      }
    }
  }
  void Forge(double at, float finish) {
    if (!joined || closed) return;
    Send(peer, TimeProbe(at), false);
    std::vector<uint8_t> time;
    uint32_t bits = 0;
    std::memcpy(&bits, &finish, sizeof bits);
    Put32(time, bits);
    for (const int32_t player : players) {
      Send(peer, ObjectMessage(player, kMsgEndRaceTime, time), true);
      ++sent;
    }
    enet_host_flush(host);
  }
};

int Forge(int port, double seconds, float finish) {
  Forger forger;
  forger.host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!forger.host) return 1;
  const ENetAddress server = Loopback(port);
  forger.peer = enet_host_connect(forger.host, &server, 1, 0);
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(seconds));
  Clock::time_point next = start;
  while (Clock::now() < end) {
    forger.Service(10);
    if (Clock::now() < next) continue;
    next += std::chrono::seconds(1);
    forger.Forge(std::chrono::duration<double>(Clock::now() - start).count(), finish);
  }
  std::printf("forge sent %ld closed %d\n", forger.sent, forger.closed ? 1 : 0);
  enet_host_destroy(forger.host);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (enet_initialize() != 0) return 1;
  std::atexit(enet_deinitialize);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "flood" && argc == 4) return Flood(std::atoi(argv[2]), std::atof(argv[3]));
  if (mode == "silent" && (argc == 5 || (argc == 6 && std::string(argv[5]) == "once"))) {
    return Silent(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]), argc == 5);
  }
  if (mode == "idle" && argc == 5) return Idle(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
  if (mode == "forge" && argc == 5) {
    return Forge(std::atoi(argv[2]), std::atof(argv[3]), static_cast<float>(std::atof(argv[4])));
  }
  std::fprintf(stderr,
               "usage: netsuite_hostile flood <port> <seconds> | silent <port> <count> <seconds> [once] | "
               "idle <port> <count> <seconds> | forge <port> <seconds> <finish time>\n");
  return 2;
}
