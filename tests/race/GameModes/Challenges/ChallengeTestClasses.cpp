/*
 * Keeps a ghost's run as a plain list of frame times that can be recorded, rewound, encoded to
 * bytes, or kept in memory under a race name. Loading a file or taking a stored run also puts a
 * racer into the current race, which the ghost holds until it is destroyed. Loads, rewinds and
 * stored runs go into one shared record that outlives the ghosts, so a later ghost can take an
 * earlier one's run.
 */
#include "ChallengeTestClasses.h"

#include <cstring>

#include "platform/engine/core/object_manager.h"
#include "platform/filesystem/fs_file.h"
#include "race/GameModes/GameModeKelvo.h"

namespace kelvo_test {

TestGhostRecords& GhostRecords() {
  static TestGhostRecords records;
  return records;
}

CRTTIGameScript<TestGhost> TestGhost::s_RTTI("TestGhost", 0x7E1A01, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestHudManager> TestHudManager::s_RTTI("TestHudManager", 0x7E1A02, &NoRTTIFields,
                                                       &HUDManagerKelvo::s_RTTI);
CRTTIGameScript<TestRankWidget> TestRankWidget::s_RTTI("TestRankWidget", 0x7E1A03, &NoRTTIFields,
                                                       &GameObject::s_RTTI);
CRTTIGameScript<TestAchievements> TestAchievements::s_RTTI("TestAchievements", 0x7E1A08, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

std::vector<uint8_t> TestGhost::Encode(const std::vector<float>& times) {
  std::vector<uint8_t> bytes(4 + times.size() * 4);
  const auto count = static_cast<uint32_t>(times.size());
  // The count goes low byte first whatever the host, while the floats keep the host's byte order.
  // One frame gives 8 bytes: 01 00 00 00, then the float.
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
  for (size_t i = 0; i < times.size(); ++i) std::memcpy(&bytes[4 + i * 4], &times[i], 4);
  return bytes;
}

bool TestGhost::Decode(const std::vector<uint8_t>& bytes, std::vector<float>& times) {
  if (bytes.size() < 4) return false;
  uint32_t count = 0;
  for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(bytes[static_cast<size_t>(i)]) << (8 * i);
  // The size must match exactly: a count of 2 needs 12 bytes, so 11 or 13 are refused. Checking
  // before the resize keeps a bogus count from allocating memory, and a refused run leaves times
  // untouched.
  if (bytes.size() != 4 + static_cast<size_t>(count) * 4) return false;
  times.resize(count);
  for (size_t i = 0; i < count; ++i) std::memcpy(&times[i], &bytes[4 + i * 4], 4);
  return true;
}

void TestGhost::MakeRacer() {
  GameModeKelvo* mode = CurrentRaceMode();
  racerObject = CreateObject(&TestRacer::s_RTTI, true, nullptr);
  // The id is kept beside the pointer so that OnDestroy can tell whether the object still exists.
  racerId = racerObject ? racerObject->GetID() : 0;
  auto* made = dynamic_cast<TestRacer*>(racerObject);
  if (!made || !mode) return;
  made->name = L"Ghost";
  racer = made;
  mode->AddRacer(racer);
  LogRaceEvent("ghost racer made");
}

bool TestGhost::LoadGhost(const std::string& path, bool createEmpty) {
  GhostRecords().loads.push_back(path);
  LogRaceEvent("ghost load " + path);
  fs::file in;
  // A missing file fails before a racer is made, unless an empty ghost was asked for.
  if (!in.open(path, fs::kModeRead) && !createEmpty) return false;
  MakeRacer();
  if (createEmpty) return true;
  std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
  if (!bytes.empty() && in.read(bytes.data(), bytes.size()) != bytes.size()) return false;
  return Decode(bytes, frames);
}

void TestGhost::StartRecording(IRaceModeRacer* target, float time) {
  recorded = target;
  frames.clear();
  frames.reserve(race_challenge::kGhostReservedFrames);
  state = race_challenge::kGhostRecording;
  LogRaceEvent("ghost record from " + std::to_string(time));
}

void TestGhost::StopRecording(float time) {
  state = race_challenge::kGhostIdle;
  LogRaceEvent("ghost stop at " + std::to_string(time) + " frames " + std::to_string(frames.size()));
}

void TestGhost::StartPlayback(float time) {
  if (frames.empty()) return;
  state = race_challenge::kGhostPlaying;
  LogRaceEvent("ghost play from " + std::to_string(time));
}

void TestGhost::RewindTo(float time) {
  // A frame exactly at the given time stays: rewinding 1, 2, 3 to 2 leaves 1, 2.
  ++GhostRecords().rewinds;
  while (!frames.empty() && frames.back() > time) frames.pop_back();
}

std::vector<uint8_t> TestGhost::SaveRun() const { return Encode(frames); }

bool TestGhost::TakeStoredRun(const std::string& raceName) {
  const auto found = GhostRecords().store.find(raceName);
  if (found == GhostRecords().store.end()) return false;
  MakeRacer();
  frames = found->second.second;
  return true;
}

bool TestGhost::StoreRun(const std::string& raceName, float time) {
  auto& store = GhostRecords().store;
  const auto found = store.find(raceName);
  // An equal time does not replace the stored run: with 60.0 stored, 60.0 is refused and 59.5 is
  // taken.
  if (found != store.end() && time >= found->second.first) return false;
  store[raceName] = {time, frames};
  return true;
}

void TestGhost::OnDestroy() {
  // A ghost takes the racer it made out of the race.
  GameModeKelvo* mode = CurrentRaceMode();
  // The engine may have deleted the racer first, so the pointer is compared with what the id finds
  // before it is used.
  const bool alive = racerObject && engine::ObjectManager().FindObjectByID(racerId) == racerObject;
  if (alive && mode && mode->HasRacer(racer)) mode->RemoveRacer(racer);
  if (alive) engine::ObjectManager().DeleteObject(racerObject);
  racer = nullptr;
  racerObject = nullptr;
  GameObject::OnDestroy();
}

}  // namespace kelvo_test
