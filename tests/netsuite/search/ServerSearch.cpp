// Looks for the servers of this machine with the engine's own search, the
// way the game's browser does, and prints what answered:
//   netsuite_search FIRST_PORT [game type [track]]
// One line per server, then the end of the search:
//   SERVER name="<name>" port=<game port> version=<v> players=<n> slots=<n> mode=<game type> track=<t> map=<map>
//   END <count>
// The search covers the eight ports from FIRST_PORT, as the program's
// -discovery-ports does. Without a type every mode answers; with one only
// servers of that mode do, and a track narrows it to that race number
// (-1 is any, for either).
// The search's window is the engine's, counted in frames of the engine's
// default step on a clock paced as the program's -realtime is: by
// ZX_REALTIME_SCALE game seconds to each wall second, so that the window
// stays the game's one second against the servers the suite runs at that pace.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/core/main_loop.h"
#include "platform/engine/net/net_discovery.h"

namespace {

namespace dsc = net::discovery;

struct Printer : IServerSearchListener {
  void OnServerFound(const dsc::Record& record) override {
    std::printf("SERVER name=\"%s\" port=%d version=%d players=%d slots=%d mode=%d track=%d map=%s\n",
                dsc::GetText(record, dsc::kNameOffset, dsc::kNameSize).c_str(),
                dsc::GetInt32(record, dsc::kGamePortOffset), dsc::GetInt32(record, dsc::kVersionOffset),
                record[dsc::kPlayersOffset], record[dsc::kSlotsOffset], dsc::GetInt32(record, dsc::kGameTypeOffset),
                dsc::GetInt32(record, dsc::kTrackOffset),
                dsc::GetText(record, dsc::kMapNameOffset, dsc::kMapNameSize).c_str());
    ++found;
  }
  void OnServerFoundEnd() override { ended = true; }
  int found = 0;
  bool ended = false;
};

bool ParseNumber(const char* text, long lowest, long highest, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= lowest && out <= highest;
}

}  // namespace

int main(int argc, char** argv) {
  dsc::Filter filter = dsc::AnyFilter();
  long first = 0;
  long type = dsc::kAny;
  long track = dsc::kAny;
  if (argc < 2 || argc > 4 || !ParseNumber(argv[1], 1, 65536 - dsc::kDefaultPortCount, first) ||
      (argc >= 3 && !ParseNumber(argv[2], -1, 1000, type)) || (argc == 4 && !ParseNumber(argv[3], -1, 1000, track))) {
    std::fprintf(stderr, "usage: %s FIRST_PORT [game type [track]]\n", argv[0]);
    return 2;
  }
  filter[dsc::kFilterGameTypeEntry] = static_cast<int32_t>(type);
  filter[dsc::kFilterTrackEntry] = static_cast<int32_t>(track);
  engine::Discovery().SetPortRange(static_cast<int>(first), dsc::kDefaultPortCount);
  const std::optional<double> scale = engine::RealtimeScaleFromEnvironment();
  if (!scale) {
    std::fprintf(stderr, "refused ZX_REALTIME_SCALE (a number from 1 to 64)\n");
    return 2;
  }
  Printer printer;
  if (!engine::Discovery().StartSearch(&printer, filter)) {
    std::fprintf(stderr, "the search could not start\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::chrono::duration<double> frame(1.0 / 60.0 / *scale);
  for (int frames = 0; !printer.ended; ++frames) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frames * frame));
    const std::chrono::duration<double> now = std::chrono::steady_clock::now() - start;
    engine::Discovery().Poll(now.count() * *scale);
  }
  std::printf("END %d\n", printer.found);
  return 0;
}
