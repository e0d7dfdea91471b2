// Each level-script class reads its own save chunk only under its own id;
// a record of another id leaves what construction and the level gave it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LevelScriptFixture.h"
#include "platform/engine/save/save_chunks.h"

namespace level_script_test {
namespace {

// Builds records whose GameObject part is genuine while the class part carries the id 999, then
// loads them into live objects. A class that read its part without checking the id would take over
// the planted values.
class SaveChunkTest : public LevelScriptTest {
 protected:
  // A record as the class writes it, with its own chunk replaced by one of
  // another id holding the same kinds of values.
  static std::vector<uint8_t> ForeignRecord(GameObject& object, bool nested) {
    // Ownership of the root chunk passes to the FileChunk through release().
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    FileChunk file(root.release());
    // Two layouts are needed: here the base part lies inside the foreign chunk, as used for
    // cnd_TimePassed, and otherwise it stands before that chunk.
    if (nested) {
      FileChunk outer(SgCreateChunk(&file, 999));
      object.GameObject::Save(&outer);
      outer.GetChunk()->WriteFloat(7.0f);
    } else {
      // The qualified call bypasses the virtual Save, so the class's own chunk does not get
      // written.
      object.GameObject::Save(&file);
      FileChunk own(SgCreateChunk(&file, 999));
      own.GetChunk()->WriteInt(-1);
      own.GetChunk()->WriteInt(7);
      own.GetChunk()->WriteBool(false);
    }
    const uint8_t* bytes = engine::savechunks::GetRootBytes(file.GetChunk());
    // Copies the bytes while the chunk that holds them still exists.
    return std::vector<uint8_t>(bytes, bytes + file.GetChunk()->GetSize());
  }
  static void LoadRecord(GameObject& object, const std::vector<uint8_t>& record) {
    FileChunk file(engine::savechunks::OpenRootChunk(static_cast<int>(record.size()), record.data()));
    object.Load(&file);
  }
};

TEST_F(SaveChunkTest, AChunkOfAnotherIdKeepsTheConstructedValues) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TRUE\", \"Yes\")\nobject(\"cnd_FALSE\", \"Also\") { ref(\"m_And\", \"Yes\") }\n"
                        L"object(\"cnd_FALSE\", \"No\")\n"
                        L"object(\"cnd_TimePassed\", \"Timer\") { float(\"fInterval\", 3) }\n"
                        L"object(\"ScriptTestAction\", \"A\")\nobject(\"ScriptTestAction\", \"B\")\n"
                        L"object(\"Trigger\", \"T\") { ref(\"cCondition\", \"No\") int(\"nTimes\", 4) }\n"
                        L"object(\"TriggerCyclic\", \"C\") { ref(\"cEndCondition\", \"Also\") int(\"nCyclicTimes\", 2) "
                        L"float(\"fMinCycleTime\", 10) float(\"fMaxCycleTime\", 10) }\n"));
  auto* a = Find<Action>("A");
  RunActionChain(Actions({a, Find<Action>("B")}));
  auto* trigger = Find<Trigger>("T");
  auto* cyclic = Find<TriggerCyclic>("C");
  auto* also = Find<Condition>("Also");
  auto* timer = Find<cnd_TimePassed>("Timer");
  // One second starts the triggers but stays well below the 10 s cycle, so both cycles are still
  // left.
  Run(1.0);
  ASSERT_EQ(cyclic->GetCyclesLeft(), 2);
  // Puts the timer in a state that the load must leave alone.
  timer->Restart();

  LoadRecord(*a, ForeignRecord(*a, false));
  LoadRecord(*trigger, ForeignRecord(*trigger, false));
  LoadRecord(*cyclic, ForeignRecord(*cyclic, false));
  LoadRecord(*also, ForeignRecord(*also, false));
  LoadRecord(*timer, ForeignRecord(*timer, true));

  EXPECT_EQ(a->GetNext(), Find<Action>("B"));
  EXPECT_EQ(trigger->cCondition, Find<Condition>("No"));
  // Neither -1 nor 7 from the planted chunk may appear here, and its false must not disable the
  // trigger.
  EXPECT_EQ(trigger->nTimes, 4);
  EXPECT_TRUE(trigger->IsEnabled());
  EXPECT_EQ(cyclic->cEndCondition, also);
  EXPECT_EQ(cyclic->GetCyclesLeft(), 2);
  EXPECT_TRUE(cyclic->IsEnabled());
  EXPECT_EQ(also->m_And, Find<Condition>("Yes"));
  EXPECT_FALSE(also->bNegate);
  EXPECT_TRUE(timer->IsStarted());
  EXPECT_EQ(timer->fInterval, 3.0f);
}

}  // namespace
}  // namespace level_script_test
