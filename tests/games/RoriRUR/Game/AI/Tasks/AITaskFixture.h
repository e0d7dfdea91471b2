/*
 * Stands AI bodies in a small level built from text and moves them on by engine frames, so a test
 * can watch a brain queue, perform and end tasks. LoadPeople must succeed before Person or Brain
 * gives anything but null; Frames and Seconds then move time on. Probes made by the fixture share
 * its log, so the order of entries is the order of the calls. SaveRecord and LoadRecord take a
 * single task through bytes without saving a level. TearDown unloads the level first and counts
 * the task pools last.
 */
#pragma once
// A level with AI townspeople standing (each with its brain), stepped by the
// engine's frames, and a probe task that records what the brain asks of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace ai_task_test {

// Saves into bytes of their own: the task's record, as a brain writes it.
inline std::vector<uint8_t> SaveRecord(Task* task) {
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  {
    // The block ends this chunk object before the root's bytes and size are read below.
    FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
    Task::SaveRecord(&file, task);
  }
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
  return std::vector<uint8_t>(bytes, bytes + root->GetSize());
}

// With recordId or chunks given, the record is first opened by hand to report its id (-1 if it
// cannot be opened) and to append the ids of the chunks inside it.
inline Task* LoadRecord(const std::vector<uint8_t>& bytes, int* recordId = nullptr, std::vector<int>* chunks = nullptr) {
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  if (recordId || chunks) {
    std::unique_ptr<ISGChunk> outer(engine::savechunks::OpenChunk(in.get()));
    std::unique_ptr<ISGChunk> record(outer ? engine::savechunks::OpenChunk(outer.get()) : nullptr);
    if (recordId) *recordId = record ? record->GetID() : -1;
    while (chunks && record && record->DataRemaining() > 0) {
      std::unique_ptr<ISGChunk> own(engine::savechunks::OpenChunk(record.get()));
      if (!own) break;
      chunks->push_back(own->GetID());
    }
    // The load must start at the first chunk again, whatever the look above has read.
    in.reset(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
  }
  FileChunk file(engine::savechunks::OpenChunk(in.get()));
  return Task::LoadRecord(&file);
}


// Compares whole entries, so "Next.perform" does not count "Next.performed".
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
  int count = 0;
  for (const std::string& logged : log) count += logged == entry ? 1 : 0;
  return count;
}

// What a probe does when it is performed.
enum class ProbeEnd { Never, InPerform, RequestNextInPerform };

// Writes every call into a shared log as "<name>.<call>".
class ProbeTask : public Task {
 public:
  static CRTTINative<ProbeTask> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ProbeTask() = default;
  ProbeTask(std::string name, std::vector<std::string>* log, ProbeEnd end = ProbeEnd::Never)
      : m_Name(std::move(name)), m_Log(log), m_End(end) {}
  // Deletion can come later than the end of the task, so the log has to outlive the probe.
  ~ProbeTask() override { Note("deleted"); }
  // Whatever the brain does inside EndTask or PerformNextTask, such as performing the next probe,
  // is logged between "perform" and "performed".
  void Perform() override {
    Task::Perform();
    Note("perform");
    if (m_End == ProbeEnd::InPerform) EndTask();
    if (m_End == ProbeEnd::RequestNextInPerform && GetController()) GetController()->PerformNextTask();
    Note("performed");
  }
  void Update() override { Note("update"); }
  // Noted before the base class acts, so entries that it causes come after this one.
  void Cancel(int reason) override {
    Note("cancel");
    Task::Cancel(reason);
  }
  void OnNotice(int notice) override { Note("notice" + std::to_string(notice)); }
  void Stop() override {
    Note("stop");
    Task::Stop();
  }
  void OnDiscard() override { Note("discard"); }
  void Finish() const { EndTask(); }
  void Note(const std::string& call) const {
    if (m_Log) m_Log->push_back(m_Name + "." + call);
  }
  std::string m_Name;
  // Null for a default-built probe, which then records nothing.
  std::vector<std::string>* m_Log = nullptr;
  ProbeEnd m_End = ProbeEnd::Never;
};

class AITaskTest : public rorirur_test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  }
  void TearDown() override {
    // The log is a member and still stands here, so probes deleted during these steps can write to
    // it.
    level ? engine::UnloadLevel(level) : void();
    level = nullptr;
    AIController::DelFinishedTasks();
    AIController::DeleteScenarios();
    SaveTest::TearDown();
    EXPECT_EQ(Task::PoolLiveCount(0) + Task::PoolLiveCount(1) + Task::PoolLiveCount(2), 0u)
        << "every task went back to its pool";
  }
  // Townspeople named in `names`, standing at the origin facing +z; 0.2 s
  // on, each has its brain and the brain has started.
  bool LoadPeople(const std::vector<std::string>& names, const char* mesh = "ai_townsman.msh") {
    std::wstring text =
        L"!object(s, s)\n!bool(s, i)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!position(v3)\n";
    // Names are widened character by character, so they must be plain ASCII. No position is
    // written, so several people share one spot.
    for (const std::string& name : names) {
      text += L"object(\"NewAI\", \"" + std::wstring(name.begin(), name.end()) + L"\") {\n  text(\"m_sMeshName\", \"" +
              std::wstring(mesh, mesh + std::char_traits<char>::length(mesh)) +
              L"\")\n  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n}\n";
    }
    level = static_cast<rorirur_test::TestLevel*>(
        engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "ai.lvl"));
    if (!level) return false;
    Seconds(0.2f);
    return true;
  }
  NewAI* Person(const char* name) const { return level ? dynamic_cast<NewAI*>(level->GetObjectByName(name)) : nullptr; }
  AIController* Brain(const char* name = "Walker") const {
    NewAI* ai = Person(name);
    return ai ? dynamic_cast<AIController*>(ai->GetAIControllerObject()) : nullptr;
  }
  static void Frames(int count) { engine::FrameLoop().RunFrames(count, nullptr); }
  // Frames of the default step (1/60 s) that make up `seconds`.
  static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  ProbeTask* Probe(const char* name, ProbeEnd end = ProbeEnd::Never) { return new ProbeTask(name, &log, end); }
  std::vector<std::string> log;
};

}  // namespace ai_task_test
