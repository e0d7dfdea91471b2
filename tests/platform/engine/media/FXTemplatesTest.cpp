/*
 * Exercises the effects manager as a keeper of records: each call hands out an integer handle,
 * with 0 for failure, and the tests read back what was stored under it. Templates come first,
 * because a sequence instance can be created only from a loaded one. Instances, tracks and text
 * effects are then changed through their handles and inspected with the Find calls. The manager is
 * shared and the counts are exact, so a test depends on finding no records left by another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/media/fx_manager.h"
#include "tests/platform/engine/ScratchWriteDir.h"

namespace {

class FXTemplatesTest : public engine_test::ScratchWriteDirTest {
 protected:
  IFXManager& fx = engine::FXManager();
};

TEST_F(FXTemplatesTest, TemplatesLoadOnlyFromFilesThatExistAndCountTheirUses) {
  // The scratch folder is what paths beginning with out/ resolve to. The content is a dummy, so
  // loading here depends on the file being there and not on a valid sequence.
  WriteBytes(writeDir_ / "Fx" / "crash_sequence.fx", "seq");
  EXPECT_EQ(fx.LoadTemplate("out/Fx/missing_sequence.fx"), 0);
  EXPECT_EQ(fx.LoadTemplate(""), 0);
  EXPECT_EQ(fx.LoadTemplate(nullptr), 0);

  const int crash = fx.LoadTemplate("out/Fx/crash_sequence.fx");
  ASSERT_NE(crash, 0);
  // Loading the same path again returns the same handle and raises its use count to 2 instead of
  // making a second template.
  EXPECT_EQ(fx.LoadTemplate("out/Fx/crash_sequence.fx"), crash);
  EXPECT_EQ(fx.FindTemplate(crash)->uses, 2);
  const float tint[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  fx.SetTemplateColour(crash, tint);
  fx.SetTemplateValue(crash, "angle", 30.0f);
  EXPECT_FLOAT_EQ(fx.FindTemplate(crash)->colour[1], 0.25f);
  EXPECT_FLOAT_EQ(fx.FindTemplate(crash)->values.at("angle"), 30.0f);

  // Two loads need two releases. The first leaves the template in place, and the second removes it
  // together with its path lookup.
  fx.ReleaseTemplate(crash);
  ASSERT_NE(fx.FindTemplate(crash), nullptr);
  fx.ReleaseTemplate(crash);
  EXPECT_EQ(fx.FindTemplate(crash), nullptr);
  EXPECT_EQ(fx.FindTemplateHandle("out/Fx/crash_sequence.fx"), 0);
}

TEST_F(FXTemplatesTest, SequenceInstancesFollowTheirParentAndRecordTheirSwitchesAndSettings) {
  WriteBytes(writeDir_ / "dust_sequence.fx", "seq");
  const int dust = fx.LoadTemplate("out/dust_sequence.fx");
  // Neither 0 nor a handle one past the loaded template names a template, so both give no
  // instance.
  EXPECT_EQ(fx.CreateSequence(0, 7, nullptr), 0);
  EXPECT_EQ(fx.CreateSequence(dust + 1, 7, nullptr), 0);

  const vec3 offset(1.0f, 2.0f, 3.0f);
  const int onCar = fx.CreateSequence(dust, 7, &offset);
  const int played = fx.PlaySequenceAt(dust, vec3(10.0f, 0.0f, 0.0f));
  ASSERT_NE(onCar, 0);
  ASSERT_NE(played, 0);
  EXPECT_EQ(fx.CountInstancesOf(dust), 2);
  // A sequence played at a point belongs to no object, hence the 0, and starting it already counts
  // as one reset. The instance made by CreateSequence reaches 1 only through the explicit
  // ResetAttached below.
  EXPECT_EQ(fx.FindAttached(played)->objectId, 0);
  EXPECT_EQ(fx.FindAttached(played)->resets, 1);
  EXPECT_FLOAT_EQ(fx.FindAttached(onCar)->position.y, 2.0f);

  // Off, on, on counts as one start, since switching on something that already emits is no change.
  fx.SetAttachedEmitting(onCar, false);
  fx.SetAttachedEmitting(onCar, true);
  fx.SetAttachedEmitting(onCar, true);
  fx.SetAttachedImportance(onCar, 100.0f);
  fx.SetAttachedValue(onCar, "rate", 0.75f);
  fx.SetAttachedPosition(onCar, vec3(4.0f, 5.0f, 6.0f));
  fx.ResetAttached(onCar);
  const IFXManager::SAttached* record = fx.FindAttached(onCar);
  EXPECT_EQ(record->emitStarts, 1);
  EXPECT_FLOAT_EQ(record->importance, 100.0f);
  EXPECT_FLOAT_EQ(record->values.at("rate"), 0.75f);
  EXPECT_FLOAT_EQ(record->position.z, 6.0f);
  EXPECT_EQ(record->resets, 1);

  // Releases by owner: the instance on object 7 goes, while the one played at a point stays,
  // taking the count from 2 to 1.
  fx.ReleaseAttachedTo(7);
  EXPECT_EQ(fx.FindAttached(onCar), nullptr);
  EXPECT_EQ(fx.CountInstancesOf(dust), 1);
}

// Racers lay tyre tracks all race, level after level, into a manager that
// outlives them: a track keeps its newest points, and only the newest ended
// tracks stay, while open ones are never dropped.
TEST_F(FXTemplatesTest, TyreTracksKeepTheirNewestPointsAndTheNewestEndedTracks) {
  const int open = fx.CreateTrack("t_trace_Mud.dds", 8, 4);
  // Well past three times the limit, so old points must be dropped more than once. Each point's x
  // is its number, which shows which points survived.
  const size_t laid = 3 * IFXManager::kMaxTrackPoints + 5;
  for (size_t i = 0; i < laid; ++i) fx.AppendTrackPoint(open, vec3(static_cast<float>(i), 0, 0), 1);
  const IFXManager::STrack* track = fx.FindTrack(open);
  ASSERT_NE(track, nullptr);
  // An upper bound and not an exact size, so the test does not fix how many points go at a time.
  EXPECT_LE(track->points.size(), IFXManager::kMaxTrackPoints);
  ASSERT_FALSE(track->points.empty());
  EXPECT_EQ(track->points.back().position.x, static_cast<float>(laid - 1)) << "the newest point is kept";

  std::vector<int> ended;
  for (size_t i = 0; i < IFXManager::kMaxEndedTracks + 40; ++i) {
    const int made = fx.CreateTrack("t_trace_Gravel.dds", 8, 4);
    fx.AppendTrackPoint(made, vec3(0, 0, 0), 1);
    fx.EndTrack(made);
    fx.EndTrack(made);  // twice counts once
    ended.push_back(made);
  }
  // The cap applies to ended tracks alone; the extra one is the open track from above. Of the
  // ended ones, the 40 oldest have gone.
  EXPECT_EQ(fx.GetTrackCount(), static_cast<int>(IFXManager::kMaxEndedTracks) + 1);
  EXPECT_EQ(fx.FindTrack(ended.front()), nullptr) << "the oldest ended track went";
  ASSERT_NE(fx.FindTrack(ended.back()), nullptr);
  EXPECT_TRUE(fx.FindTrack(ended.back())->ended);
  ASSERT_NE(fx.FindTrack(open), nullptr) << "an open track stays, however old";
  EXPECT_EQ(fx.CountOpenTracks(), 1);
}

TEST_F(FXTemplatesTest, StripPiecesAndTextEffectSettingsAreKept) {
  const int trail = fx.CreateAttached(3, 11, 12);
  const float colour[4] = {1.0f, 1.0f, 1.0f, 0.25f};
  fx.AddAttachedStripPiece(trail, vec3(0.0f, 0.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), colour, true);
  // A handle that was not given out must not add a piece to the neighbouring trail, so the strip
  // stays at one.
  fx.AddAttachedStripPiece(trail + 1, vec3(), vec3(), colour, false);
  ASSERT_EQ(fx.FindAttached(trail)->strip.size(), 1u);
  EXPECT_TRUE(fx.FindAttached(trail)->strip[0].broken);
  EXPECT_FLOAT_EQ(fx.FindAttached(trail)->strip[0].colour[3], 0.25f);

  const int label = fx.CreateEffect(5, 0, 0, 0, -1);
  fx.SetScale(label, vec3(0.5f, 0.5f, 0.5f));
  fx.SetValue(label, 0.5f);
  fx.SetScale(label + 1, vec3());
  EXPECT_FLOAT_EQ(fx.FindEffect(label)->scale.x, 0.5f);
  EXPECT_FLOAT_EQ(fx.FindEffect(label)->value, 0.5f);
  // One scale call reached this label. Neither SetValue nor the scale sent to the next handle is
  // counted.
  EXPECT_EQ(fx.FindEffect(label)->scaleSets, 1);
}

}  // namespace
