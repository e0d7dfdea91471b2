// Animation records on a booted race level: the sets read their sequence by
// its enumeration name into the AI's own sequence number, an animation
// object points at its set and keeps an endless count, the bases are never
// made, and without a human AI in the game the records load nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/core/rtti_field.h"
#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Loads animation records from level text and checks what their fields became. One test boots a
// level and compares each set's sequence number, then the object that plays from a set. The other
// needs no level: it reads the name tables straight from the records' type information.
class AnimObjectGameTest : public RaceCarFixture {
 protected:
  template <typename T>
  T* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<T*>(object);
    }
    return nullptr;
  }
  // The cast gives null when cSequence is not an enumeration field, which the caller asserts
  // against.
  static const CEnumInfo* Sequences(CRTTI& record) {
    return dynamic_cast<const CEnumInfo*>(record.FindField("cSequence"));
  }
};

TEST_F(AnimObjectGameTest, ALevelsSetsReadTheirSequenceByNameAndAnAnimationObjectPlaysFromItsSet) {
  struct Case {
    const char* object;
    const char* set;
    const char* value;
    int sequence;
  };
  // Each row pairs a name in the level text with the number it must load as, taken from both
  // families and from low and high parts of their ranges.
  const Case cases[] = {
      {"Idle", "AnimsSetAIAnimal", "EAIAnimationsAnimal::A_IDLE", 0},
      {"Death", "AnimsSetAIAnimal", "EAIAnimationsAnimal::A_DEATH", 15},
      {"LastAim", "AnimsSetAIHuman", "EAIAnimationsHuman::A_AIM9", 78},
      {"LastDuckIdle", "AnimsSetAIHuman", "EAIAnimationsHuman::A_DUCK_IDLE_SEQ8", 168},
      {"Coop", "AnimsSetAIHuman", "EAIAnimationsHuman::A_COOP_FAST_FORWARD1", 388},
  };
  std::string level = "!enum(s, s)\n!ref(s, s)\n";
  for (const Case& c : cases) {
    level += std::string("object(\"") + c.set + "\", \"" + c.object + "\") {\n  enum(\"cSequence\", \"" + c.value +
             "\")\n}\n";
  }
  // Added after the sets, so "Coop" is already declared when this ref names it.
  level += "object(\"AnimObjectInst\", \"Play\") {\n  ref(\"cAnimFromSet\", \"Coop\")\n  text(\"sAnimName\", "
           "\"wave\")\n  int(\"nTimes\", -1)\n}\n";
  ASSERT_NE(Boot(0, level), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    auto* set = Find<AnimsSet>(c.object);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSequence(), c.sequence);
  }
  auto* play = Find<AnimObjectInst>("Play");
  ASSERT_NE(play, nullptr);
  // Pointer equality: the ref must resolve to the very set in the level, not to a copy of it.
  EXPECT_EQ(play->cAnimFromSet, Find<AnimsSet>("Coop"));
  EXPECT_EQ(play->nTimes, -1);
  qrv::vector<qrv::string> files;
  play->GetResourcesUsed(files);
  EXPECT_TRUE(files.empty()) << "no human AI in this game to take clips from";
  // The bases are records of their families only.
  for (CRTTI* base : {static_cast<CRTTI*>(&AnimsSet::s_RTTI), static_cast<CRTTI*>(&AnimObject::s_RTTI)}) {
    EXPECT_TRUE(base->IsAbstract());
    EXPECT_NE(base->GetFlags() & 2u, 0u);
  }
}

TEST_F(AnimObjectGameTest, EachSequenceTableNamesItsValuesOnceUnderItsOwnEnumeration) {
  struct Case {
    CRTTI* record;
    const char* prefix;
    size_t count;
  };
  // The human table has 232 names, yet the other test loads sequence 388 from it, so its numbers
  // have gaps and cannot serve as indexes into the list.
  const Case cases[] = {{&AnimsSetAIAnimal::s_RTTI, "EAIAnimationsAnimal::", 16},
                        {&AnimsSetAIHuman::s_RTTI, "EAIAnimationsHuman::", 232}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const CEnumInfo* sequences = Sequences(*c.record);
    ASSERT_NE(sequences, nullptr);
    ASSERT_EQ(sequences->GetValues().size(), c.count);
    // Sets drop repeats, so a number or name listed twice leaves its set smaller than the table's
    // count.
    std::set<int> values;
    std::set<std::string> names;
    for (const CEnumInfo::Value& value : sequences->GetValues()) {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // name begins with the prefix.
      EXPECT_EQ(value.name.rfind(c.prefix, 0), 0u) << value.name;
      EXPECT_TRUE(value.description.empty());
      values.insert(value.value);
      names.insert(value.name);
    }
    EXPECT_EQ(values.size(), c.count) << "a sequence number given twice";
    EXPECT_EQ(names.size(), c.count) << "a name given twice";
  }
}

}  // namespace
}  // namespace kelvo_test
