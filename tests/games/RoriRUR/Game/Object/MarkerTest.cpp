// Markers as a level places them: a comment floats over its marker as a text
// effect, every label shares one definition, loaded with the first label and
// released with the last, and a marker without a comment shows nothing.
#include "games/RoriRUR/Game/Object/Marker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/media/fx_manager.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

class MarkerTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
  }
  // The comment and the position are set while the object is still uncreated, because the label
  // made during completion takes its text and place from them. Setting them afterwards would be
  // too late for the values the test compares.
  Marker* Place(CRTTI* record, const char* name, const char* comment, const vec3& where) {
    auto* marker = dynamic_cast<Marker*>(level->CreateObjectUncreated(record, name));
    marker->m_sComment = qrv::string(comment);
    marker->SetLocalPosition(where);
    marker->CompleteCreation(true);
    marker->InitObject(nullptr);
    return marker;
  }
};

TEST_F(MarkerTest, TheSharedLabelDefinitionComesWithTheFirstLabelAndGoesWithTheLast) {
  // An empty comment must not load the definition, so both handles stay 0.
  Marker* plain = Place(&Marker::s_RTTI, "Plain", "", vec3(1, 0, 0));
  EXPECT_EQ(plain->GetLabel(), 0);
  EXPECT_EQ(Marker::GetLabelDefinition(), 0) << "no label, no definition";
  EXPECT_TRUE(plain->GetTipText().empty());

  Marker* start = Place(&MarkerLevelStart::s_RTTI, "Start", "Start line", vec3(300, 0, 1000));
  const int definition = Marker::GetLabelDefinition();
  ASSERT_NE(definition, 0);
  const IFXManager::SEffect* label = engine::FXManager().FindEffect(start->GetLabel());
  ASSERT_NE(label, nullptr);
  // The effect refers to the shared definition by its handle, while its text, parent and position
  // are its own.
  EXPECT_EQ(label->fileHandle, definition);
  EXPECT_EQ(label->text, L"Start line");
  EXPECT_EQ(label->parentId, start->GetID());
  EXPECT_EQ(label->position, vec3(300, 0, 1000));
  EXPECT_EQ(start->GetTipText(), qrv::string("\nStart line"));

  Marker* end = Place(&MarkerLevelEnd::s_RTTI, "End", "Finish line", vec3(300, 0, 900));
  EXPECT_EQ(Marker::GetLabelDefinition(), definition) << "one definition for every label";
  EXPECT_EQ(Marker::GetShownLabelCount(), 2);

  // The handle is read before the marker is deleted, since it cannot be asked for afterwards.
  const int startLabel = start->GetLabel();
  // This marker shows no label, so deleting it must not lower the count: two labels less the start
  // marker's leaves one.
  engine::ObjectManager().DeleteObject(plain);
  engine::ObjectManager().DeleteObject(start);
  EXPECT_EQ(engine::FXManager().FindEffect(startLabel), nullptr);
  EXPECT_EQ(Marker::GetLabelDefinition(), definition) << "the end marker still shows its label";
  EXPECT_EQ(Marker::GetShownLabelCount(), 1);
  // The last label takes the definition with it, and the handle returns to 0.
  engine::ObjectManager().DeleteObject(end);
  EXPECT_EQ(Marker::GetLabelDefinition(), 0);
  EXPECT_EQ(Marker::GetShownLabelCount(), 0);
}

}  // namespace
}  // namespace rorirur_test
