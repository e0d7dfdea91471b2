#include "platform/engine/core/rtti_field.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/engine/TestClasses.h"

namespace engine_test {
namespace {

struct DescriptorCase {
  const char* member;
  const char* descriptor;
  bool accepted;
};

TEST(RttiField, InitializeAcceptsTheDescriptorGrammarOnly) {
  const DescriptorCase cases[] = {
      {"fDelay", "f:EDIT;", true},
      {"fDelay", "f:EDIT;d:Speed between levels;", true},
      {"cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Display;", true},
      {"aObjects", "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;d:Objects that state is to be modified;", true},
      {"cEax", "F:EDIT;E:COMBO|SHOW_DESCRIPTION;D:EAX environment;", true},
      {"nMode", "f:S_REPLICATE;f:EDIT;e:EDIT;d:;c:GAMEMODE;", true},
      {"bBreak", "c:PHYSICS;d:automatically set transparent/tiny class after break into pieces;", true},
      {"nDims", "f:EDIT;e:ADVANCED;d:3:Dist3D, 2:Dist2D, 1:Dist along cObject1 forward;", true},
      {"sMat", "f:EDIT;e:BROWSE_FILE;a:Materials (*.mat)|*.mat;", true},
      {"m_Barrier", "f:;e:;d:Barrier mesh between this and next gen point;", true},
      {"fAngle", "f:EDIT;e:SPINNER;m:-90;x:90;s:0.01;  ", true},
      {"bFlag", "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;e:CHECK_BOX;", true},
      {"bFlag", "", true},
      {"bFlag", "f:EDIT", false},            // no closing semicolon
      {"bFlag", "EDIT;", false},             // no key
      {"bFlag", ":EDIT;", false},            // empty key
      {"bFlag", "f1:EDIT;", false},          // key of letters only
      {"bFlag", "f:EDITT;", false},          // unknown flag word
      {"bFlag", "f:EDIT||EXPOSE;", false},   // empty flag word
      {"bFlag", "f:EDIT;d", false},          // trailing half entry
      {"", "f:EDIT;", false},
      {nullptr, "f:EDIT;", false},
      {"b Flag", "f:EDIT;", false},
  };
  for (const DescriptorCase& c : cases) {
    CRTTIFieldMember<TestBase, int, CRTTIFieldInt> field(&TestBase::nCount);
    EXPECT_EQ(field.Initialize(c.member, c.descriptor), c.accepted)
        << (c.member ? c.member : "(null)") << " / " << c.descriptor;
  }
}

TEST(RttiField, DescriptorEntriesAreQueryable) {
  CRTTIFieldMember<TestBase, int, CRTTIFieldInt> field(&TestBase::nCount);
  ASSERT_TRUE(field.Initialize("m_And", "F:EDIT|s_replicate;E:EXPANDABLE|BROWSE_OBJECT;c:TRIGGER;n:and;"));
  EXPECT_TRUE(field.HasFlag("EDIT"));
  EXPECT_TRUE(field.HasFlag("S_REPLICATE"));
  EXPECT_FALSE(field.HasFlag("EXPOSE"));
  EXPECT_TRUE(field.HasEditorWord("browse_object"));
  EXPECT_STREQ(field.FindEntry("c"), "TRIGGER");
  EXPECT_EQ(field.FindEntry("d"), nullptr);
  EXPECT_TRUE(field.IsNamed("and"));
  EXPECT_TRUE(field.IsNamed("m_And"));
  // A rejected descriptor keeps what the field had.
  EXPECT_FALSE(field.Initialize("m_Or", "f:EDIT"));
  EXPECT_STREQ(field.GetName(), "m_And");
}

template <typename Kind>
const Kind* FieldOf(const char* name) {
  return dynamic_cast<const Kind*>(TestDerived::s_RTTI.FindField(name));
}

TEST(RttiField, ValueKindsReadAndWriteTheirMembers) {
  TestDerived object;
  ASSERT_NE(FieldOf<CRTTIFieldFloat>("fSpeed"), nullptr);
  FieldOf<CRTTIFieldFloat>("fSpeed")->SetValue(&object, 2.5f);
  FieldOf<CRTTIFieldBool>("bOn")->SetValue(&object, true);
  FieldOf<CRTTIFieldInt>("nCount")->SetValue(&object, -7);
  FieldOf<CRTTIFieldChar>("cSmall")->SetValue(&object, char{-3});
  FieldOf<CRTTIFieldUChar>("ucByte")->SetValue(&object, static_cast<unsigned char>(200));
  FieldOf<CRTTIFieldUInt>("uMask")->SetValue(&object, 0xFFFF0000u);
  FieldOf<CRTTIFieldUInt64>("uBig")->SetValue(&object, uint64_t{1} << 40);
  FieldOf<CRTTIFieldVec3>("vPos")->SetValue(&object, vec3(1.0f, 2.0f, 3.0f));
  FieldOf<CRTTIFieldVec4>("vColor")->SetValue(&object, vec4(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(object.vPos, vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(FieldOf<CRTTIFieldVec4>("vColor")->GetValue(&object).y, 0.25f);
  EXPECT_EQ(object.fSpeed, 2.5f);
  EXPECT_TRUE(object.bOn);
  EXPECT_EQ(object.nCount, -7);
  EXPECT_EQ(object.cSmall, -3);
  EXPECT_EQ(object.ucByte, 200);
  EXPECT_EQ(object.uMask, 0xFFFF0000u);
  EXPECT_EQ(object.uBig, uint64_t{1} << 40);
  object.nCount = 11;
  EXPECT_EQ(FieldOf<CRTTIFieldInt>("nCount")->GetValue(&object), 11);
  EXPECT_EQ(FieldOf<CRTTIFieldUInt64>("uBig")->GetValue(&object), uint64_t{1} << 40);

  // An owner of another class is neither read nor written.
  TestBase base;
  FieldOf<CRTTIFieldChar>("cSmall")->SetValue(&base, 'x');
  EXPECT_EQ(FieldOf<CRTTIFieldChar>("cSmall")->GetValue(&base), 0);
}

TEST(RttiField, TextFieldGoesThroughGetterAndSetter) {
  TestDerived object;
  const auto* music = FieldOf<CRTTIFieldStringNativeScript>("sMusic");
  ASSERT_NE(music, nullptr);
  music->SetText(&object, "Data/Sound/track01.ogg");
  EXPECT_STREQ(object.sMusic.c_str(), "Data/Sound/track01.ogg");
  EXPECT_STREQ(music->GetText(&object), "Data/Sound/track01.ogg");
  music->SetText(&object, nullptr);
  EXPECT_TRUE(object.sMusic.empty());
  TestBase base;
  EXPECT_STREQ(music->GetText(&base), "");
  CRTTIFieldStringNativeScript plain(nullptr, nullptr);
  EXPECT_STREQ(plain.GetText(&object), "");
}

TEST(RttiField, EnumKeepsTheOrderAddedAndLoadsByEitherName) {
  const auto* mode = FieldOf<CRTTIFieldEnum>("cMode");
  ASSERT_NE(mode, nullptr);
  const auto& values = mode->GetValues();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1].value, EMode::_FAST);
  EXPECT_EQ(values[1].description, "d:Fast;");
  EXPECT_EQ(values[2].name, "EMode::_SLOW");
  int value = -1;
  EXPECT_TRUE(mode->FindValue("EMode::_FAST", value));
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(mode->FindValue("_SLOW", value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(mode->FindValue("EMode::_MEDIUM", value));
  EXPECT_STREQ(mode->FindName(0), "EMode::_OFF");
  EXPECT_EQ(mode->FindName(2), nullptr);

  TestDerived object;
  mode->SetValue(&object, 3);
  EXPECT_EQ(object.cMode, EMode::_FAST);
  EXPECT_EQ(mode->GetValue(&object), 3);

  // Two names of one value both load as that value.
  CEnumInfo directions;
  directions.Add(2, "EOpenDirection::COUNTER_CLOCKWISE", "");
  directions.Add(2, "EOpenDirection::LEFT", "");
  int left = 0;
  int counter = 0;
  EXPECT_TRUE(directions.FindValue("EOpenDirection::LEFT", left));
  EXPECT_TRUE(directions.FindValue("EOpenDirection::COUNTER_CLOCKWISE", counter));
  EXPECT_EQ(left, 2);
  EXPECT_EQ(counter, 2);
}

TEST(RttiField, OnlyPackableKindsTakeACompression) {
  CRTTIField* field = TestDerived::s_RTTI.FindField("bOn");
  auto* packedBool = dynamic_cast<CRTTIFieldCompressed<bool>*>(field);
  ASSERT_NE(packedBool, nullptr);
  packedBool->SetCompression(ECompressedFieldType::FLAG, false, true, 2);
  EXPECT_TRUE(packedBool->IsCompressed());
  EXPECT_EQ(packedBool->GetCompressionCount(), 2);

  auto* packedRef = dynamic_cast<CRTTIFieldCompressed<int>*>(TestDerived::s_RTTI.FindField("cTarget"));
  ASSERT_NE(packedRef, nullptr);
  packedRef->SetCompression(ECompressedFieldType::INT_RANGE, -1, 1000);
  EXPECT_EQ(packedRef->GetCompressionMin(), -1);
  EXPECT_EQ(packedRef->GetCompressionMax(), 1000);
  EXPECT_NE(dynamic_cast<CRTTIFieldCompressed<int>*>(TestDerived::s_RTTI.FindField("cMode")), nullptr);
  EXPECT_NE(dynamic_cast<CRTTIFieldCompressed<char>*>(TestDerived::s_RTTI.FindField("cSmall")), nullptr);
  EXPECT_NE(dynamic_cast<CRTTIFieldCompressed<float>*>(TestDerived::s_RTTI.FindField("fSpeed")), nullptr);

  // The casts a registration reports as fatal.
  EXPECT_EQ(dynamic_cast<CRTTIFieldCompressed<int>*>(TestDerived::s_RTTI.FindField("fSpeed")), nullptr);
  EXPECT_EQ(dynamic_cast<CRTTIFieldCompressed<int>*>(TestDerived::s_RTTI.FindField("sMusic")), nullptr);
  EXPECT_EQ(dynamic_cast<CRTTIFieldCompressed<int>*>(TestDerived::s_RTTI.FindField("uMask")), nullptr);
}

TEST(RttiField, ReferencesHoldOnlyObjectsOfTheirClassOrInterface) {
  TestDerived owner;
  TestDerived other;
  TestBase base;
  const auto* target = FieldOf<CRTTIFieldPtr>("cTarget");
  const auto* watch = FieldOf<CRTTIFieldPtr>("cWatch");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->GetTargetClass(), &TestWatchable::s_RTTI);

  target->SetObject(&owner, &base);
  EXPECT_EQ(owner.cTarget, &base);
  EXPECT_EQ(target->GetObject(&owner), &base);
  watch->SetObject(&owner, &other);
  EXPECT_EQ(owner.cWatch, static_cast<TestWatchable*>(&other));
  EXPECT_EQ(watch->GetObject(&owner), &other);
  // A base object does not implement the interface: the field holds null.
  watch->SetObject(&owner, &base);
  EXPECT_EQ(owner.cWatch, nullptr);
  target->SetObject(&owner, nullptr);
  EXPECT_EQ(owner.cTarget, nullptr);
}

TEST(RttiField, ReferenceArraysAppendCountAndClear) {
  TestDerived owner;
  TestBase first;
  TestDerived second;
  const auto* targets = FieldOf<CRTTIFieldPtrContainer>("aTargets");
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(targets->GetContainerKind(), 22);
  targets->Append(&owner, &first);
  targets->Append(&owner, &second);
  EXPECT_EQ(targets->GetCount(&owner), 2);
  EXPECT_EQ(targets->GetAt(&owner, 1), &second);
  EXPECT_EQ(targets->GetAt(&owner, 2), nullptr);
  EXPECT_EQ(targets->GetAt(&owner, -1), nullptr);
  targets->Clear(&owner);
  EXPECT_EQ(targets->GetCount(&owner), 0);
}

}  // namespace
}  // namespace engine_test
