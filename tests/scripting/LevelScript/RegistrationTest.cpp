// What the engine and the editor see of level scripting's classes: names, ids,
// fields in order with their descriptors, replication compression (part of
// the network format), enumeration names and script methods.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "race/Track/Props/DisplayModels.h"
#include "race/Track/Script/RaceMovies.h"
#include "scripting/LevelScript/Movie.h"
#include "scripting/LevelScript/ObjectActions.h"
#include "scripting/LevelScript/ObjectConditions.h"
#include "scripting/LevelScript/SoundActions.h"
#include "scripting/LevelScript/StartStopAction.h"

namespace level_script_test {
namespace {

// "name|descriptor|compression" with the compression as "type,min,max,count" ("" for none).
std::string DescribeField(const CRTTIField* field) {
  // The text has two bars even when the compression part is empty, so a plain field ends in a bar.
  // An uncompressed fInterval gives "fInterval|f:EDIT;d:Time interval;|", which is the form
  // Field() builds for the expected side.
  std::ostringstream out;
  out << field->GetName() << "|" << field->GetDescriptor() << "|";
  // Each branch needs both the matching cast and IsCompressed(). A field of a compressible kind
  // that has no compression set falls through all three branches and leaves the last part empty,
  // so switching compression off shows up as a changed string.
  if (auto* asInt = dynamic_cast<const CRTTIFieldCompressed<int>*>(field); asInt && asInt->IsCompressed()) {
    // Numbers are written here and in the bool branch alone. Reference fields are expected as
    // kRef, so they too must match one of these two casts to compare equal.
    out << asInt->GetCompressionType() << "," << asInt->GetCompressionMin() << "," << asInt->GetCompressionMax()
        << "," << asInt->GetCompressionCount();
  } else if (auto* asBool = dynamic_cast<const CRTTIFieldCompressed<bool>*>(field); asBool && asBool->IsCompressed()) {
    out << asBool->GetCompressionType() << "," << asBool->GetCompressionMin() << "," << asBool->GetCompressionMax()
        << "," << asBool->GetCompressionCount();
  } else if (auto* asFloat = dynamic_cast<const CRTTIFieldCompressed<float>*>(field);
             asFloat && asFloat->IsCompressed()) {
    // A compressed float is marked with the bare word, without its range or count. A change to
    // those numbers would pass this test; what is fixed is that the field is compressed at all. In
    // the table m_ImportanceThreshold of FXEmitter is the one field described this way.
    out << "float";
  }
  return out.str();
}

// The fields a class adds to its parent's.
std::vector<std::string> OwnFields(const CRTTI& record) {
  // Works by position, not by name: GetFields() is taken to list the inherited fields first and
  // the class's own after them. If the parent lists n fields and Action lists n + 3, the result is
  // the entries from n to n + 2.
  std::vector<std::string> own;
  const std::vector<CRTTIField*> all = record.GetFields();
  // A class without a parent counts zero inherited fields, so all its fields are treated as its
  // own. The parent's count covers everything it inherited in turn, so for act_MovieWait both
  // Action's fields and act_Movie's cMovie are skipped.
  const size_t inherited = record.GetBaseClass() ? record.GetBaseClass()->GetFields().size() : 0;
  // When a class adds nothing, as cnd_TRUE does, the start index equals the size and the result is
  // an empty list, matching the {} in the table.
  for (size_t i = inherited; i < all.size(); ++i) own.push_back(DescribeField(all[i]));
  return own;
}

// Expected on the reference fields in the table, such as cCondition, cTarget and cMovie. It reads
// as type 1, minimum -1, maximum 1000, count 0, in the order DescribeField prints them.
constexpr const char* kRef = "1,-1,1000,0";
// Expected on the boolean fields: type 4, range 0 to 1, count 2. Any change to these numbers
// changes what is sent over the network, so a failure here means more than a cosmetic difference.
constexpr const char* kFlag = "4,0,1,2";
// Shared by the flags of Movie that carry no description. The flag added by MovieKelvo has a d:
// part as well, so it is spelled out in the table instead of using this constant.
constexpr const char* kMovieParams = "f:EDIT;e:CHECKBOX;c:PARAMS;";
constexpr const char* kMovieEdit = "f:EDIT;e:EDIT;c:MOVIE;";
// Differs from kMovieEdit by the added ADVANCED in the e: part, and is used for fStartTime,
// fEndTime and fSpeed. The two must stay apart, since the comparison is on the whole string.
constexpr const char* kMovieAdvanced = "f:EDIT;e:EDIT|ADVANCED;c:MOVIE;";
constexpr const char* kModified = "f:EDIT;e:BROWSE_OBJECT;d:Object that state is to be modified;";
// The capital E in "E:EXPANDABLE" is part of the expected text for act_Invoke and act_Appear. The
// aTargets of act_Freeze has the same words with a small e, which is why that entry is written out
// and does not use this constant.
constexpr const char* kModifiedArray = "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;d:Objects that state is to be modified;";
// Stands for the ten chains of MovieActionExecutor, which share one descriptor and differ by field
// name alone.
constexpr const char* kChain = "f:EDIT;e:EXPANDABLE;c:ACTION;d:Actions to run;";

// Builds the expected side in the form DescribeField gives, so a change to the separators or the
// order in one must be made in the other too. Leaving out the compression argument states that the
// field must have none.
std::string Field(const char* name, const char* descriptor, const char* compression = "") {
  // The arguments are copied into the returned string. That lets the table pass c_str() of a
  // temporary concatenation, which lives until the end of the expression that calls this.
  return std::string(name) + "|" + descriptor + "|" + compression;
}

// Walks one table row per class and compares the live registration with it. Since ids, field order
// and compression are compared exactly, a deliberate change to a class has to be made in its row
// as well.
TEST(LevelScriptRegistrationTest, ClassesShowTheEngineTheirNamesIdsFieldsAndMethods) {
  // Goes by position, not by class: this tail belongs to condition1 and the next one to
  // condition2, in cnd_AND and cnd_OR alike. The two classes differ in the part put before it,
  // f:EXPOSE for cnd_AND and f:EDIT for cnd_OR.
  const std::string andDeprecated = "First evaluated condition (if null evaluates as true)<DEPRECATED>;";
  const std::string orDeprecated = "Second evaluated condition (if null evaluates as true)<DEPRECATED>;";
  const struct Case {
    CRTTI* record;
    const char* name;
    // Has to be unique: FindClassById gives back one record for an id, so if two rows shared an
    // id, one of them would fail its lookup.
    int id;
    CRTTI* parent;
    // Expected state of bit 2 in GetFlags(). In this table it is set for Action, Condition,
    // Relation and InstantAction.
    bool baseFlag;
    // Whether CreateInstance() is expected to yield an object. ActionWait and InstantAction are
    // the rows with false, and for them a null result is the required one.
    bool factory;
    // The complete list of fields the class adds, in registration order. Text is compared
    // character by character, so even the two blanks that end the descriptor of m_Distance in
    // AudienceModel count.
    std::vector<std::string> fields;
    // Names that must be found, not a full list. An empty list therefore says nothing about which
    // methods a class has, and an extra method does not fail the test.
    std::vector<const char*> methods;
  } cases[] = {
      {&Action::s_RTTI, "Action", 0x20010, &GameObject::s_RTTI, true, true,
       {Field("fDelay", "f:EDIT;e:CHECK_STATUS;d:Delay of condition evaluation and possible action execution;"),
        Field("bDelayWaits", "f:EDIT;d:When set to true delay will stop any actions from next on action list;", kFlag),
        Field("cCondition", "f:EDIT;d:If condition will be true action will be executed;", kRef)},
       {"InvokeActionWithDelay", "InvokeAction", "Invoke", "InvokeNext"}},
      {&ActionChain::s_RTTI, "ActionChain", 0x20015, &GameObject::s_RTTI, false, true,
       {Field("cCondition", "f:EDIT;c:ACTION;d:Condition to start the action chain;", kRef),
        Field("aChain", "f:EDIT;e:EXPANDABLE;c:ACTION;d:Actions to run;")},
       {}},
      {&ActionWait::s_RTTI, "ActionWait", 0x20016, &Action::s_RTTI, false, false,
       {Field("bWait", "f:EDIT;d:When set to true next action will be wait for finish this action;", kFlag)},
       {"ActionFinished", "Invoke"}},
      {&act_Wait::s_RTTI, "act_Wait", 0x2001C, &Action::s_RTTI, false, true,
       {Field("fRandomDelayAdd", "f:EDIT;d:Random time interval change (in plus);")},
       {"InvokeAction"}},
      {&Condition::s_RTTI, "Condition", 0x20011, &GameObject::s_RTTI, true, true,
       {Field("m_And",
              "f:EDIT;e:ADVANCED;d:Next evaluted condition. It's result is anded with current codition giving final "
              "result.;n:and;",
              kRef),
        Field("bNegate",
              "f:EDIT;e:CHECKBOX;d:Evaluation returns negated value of Condition (after evaluating 'and' condition "
              "chain);",
              kFlag)},
       {}},
      {&cnd_TRUE::s_RTTI, "cnd_TRUE", 0x20030, &Condition::s_RTTI, false, true, {}, {}},
      {&cnd_FALSE::s_RTTI, "cnd_FALSE", 0x20032, &Condition::s_RTTI, false, true, {}, {}},
      {&cnd_AND::s_RTTI, "cnd_AND", 0x20031, &Condition::s_RTTI, false, true,
       {Field("condition1", ("f:EXPOSE;e:ADVANCED;d:" + andDeprecated).c_str(), kRef),
        Field("condition2", ("f:EXPOSE;e:ADVANCED;d:" + orDeprecated).c_str(), kRef),
        Field("aAND", "f:EDIT;e:EXPANDABLE;d:array of evaluated conditions(if null evaluates as true);")},
       {}},
      {&cnd_OR::s_RTTI, "cnd_OR", 0x20033, &Condition::s_RTTI, false, true,
       {Field("condition1", ("f:EDIT;e:ADVANCED;d:" + andDeprecated).c_str(), kRef),
        Field("condition2", ("f:EDIT;e:ADVANCED;d:" + orDeprecated).c_str(), kRef),
        Field("aOR", "f:EDIT;e:EXPANDABLE;d:array of evaluated conditions(if null evaluates as true);")},
       {}},
      {&cnd_TimePassed::s_RTTI, "cnd_TimePassed", 0x20039, &Condition::s_RTTI, false, true,
       {Field("fInterval", "f:EDIT;d:Time interval;"),
        Field("fIntervalRandomAdd", "f:EDIT;d:Random time interval change (in plus);"),
        Field("bRestartAfterTimePassed", "f:EDIT;d:Whether to restart the timer once the condition becomes true;",
              kFlag)},
       {}},
      {&cnd_Expression::s_RTTI, "cnd_Expression", 0x20034, &Condition::s_RTTI, false, true,
       {Field("sExpression", "f:EDIT;d:Boolean expression (must be true to satisfy condition);")},
       {}},
      {&Relation::s_RTTI, "Relation", 0x20017, &GameObject::s_RTTI, true, true, {}, {}},
      {&Trigger::s_RTTI, "Trigger", 0x2001A, &GameObject::s_RTTI, false, true,
       {Field("cCondition", "f:EDIT;c:TRIGGER;d:Condition for trigger execution;", kRef),
        Field("aActions", "f:EDIT;e:EXPANDABLE;c:TRIGGER;"), Field("fCheckInterval", "f:EDIT;c:TRIGGER;"),
        Field("nTimes", "f:EDIT;c:TRIGGER;"), Field("bEnabled", "f:EDIT;c:TRIGGER;", kFlag)},
       {"Enable", "Check"}},
      {&TriggerCyclic::s_RTTI, "TriggerCyclic", 0x2001B, &GameObject::s_RTTI, false, true,
       {Field("bEnabled", "f:EDIT;e:CHECKBOX;c:TRIGGER;", kFlag), Field("fCheckInterval", "f:EDIT;e:EDIT;c:TRIGGER;"),
        Field("aCyclicActions", "f:EDIT;e:EXPANDABLE;c:CYCLIC;"), Field("nCyclicTimes", "f:EDIT;e:EDIT;c:CYCLIC;"),
        Field("cEndCondition", "f:EDIT;c:TRIGGER;", kRef), Field("aEndActions", "f:EDIT;e:EXPANDABLE;c:TRIGGER;"),
        Field("fMinCycleTime", "f:EDIT;e:EDIT;c:CYCLIC;"), Field("fMaxCycleTime", "f:EDIT;e:EDIT;c:CYCLIC;")},
       {"Enable", "Cycle", "Check"}},
      {&InstantAction::s_RTTI, "InstantAction", 0x221B1, &GameObject::s_RTTI, true, false, {}, {}},
      {&act_InstantActions::s_RTTI, "act_InstantActions", 0x22185, &Action::s_RTTI, false, true,
       {Field("aInstantActions", "f:EDIT;e:EXPANDABLE;d:Instant actions to invoke;")},
       {}},
      {&InstantHint::s_RTTI, "InstantHint", 0x22419, &InstantAction::s_RTTI, false, true,
       {Field("m_Action", "f:EDIT;d:action to invoke;"), Field("m_HintText", "f:EDIT;d:Hint text to show;"),
        Field("m_HintTime", "f:EDIT;e:EDIT;d:Hint time (if el 0 time is unlimited);"),
        Field("m_Pos", "f:EDIT;d:position of the hint on the screen;")},
       {}},
      {&Movie::s_RTTI, "Movie", 0x20018, &GameObject::s_RTTI, false, true,
       {Field("bFreezeGame", kMovieParams, kFlag), Field("bNoFreezePlayer", kMovieParams, kFlag),
        Field("m_FreezedActors", "f:EDIT;e:EXPANDABLE;c:PARAMS;"), Field("bNoSubtitles", kMovieParams, kFlag),
        Field("bNoBlackBelts", kMovieParams, kFlag), Field("bBreakable", kMovieParams, kFlag),
        Field("bUpdateToEndOnBreak", kMovieParams, kFlag), Field("bUseLevelTrack", kMovieParams, kFlag),
        Field("bIsIntroMovie", kMovieParams, kFlag), Field("bNoHidePlayer", kMovieParams, kFlag),
        Field("bSetPlayerPositionFromCamera", kMovieParams, kFlag), Field("m_Loop", kMovieParams, kFlag),
        Field("fWorldFadeIn", "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading in world after movie;"),
        Field("fWorldFadeOut", "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading out world before movie;"),
        Field("fMovieFadeIn", "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading in movie on start;"),
        Field("fMovieFadeOut", "f:EDIT;e:EDIT|ADVANCED;c:FADE;d:Time of fading out movie before end;"),
        Field("aPreActions", "f:EDIT;e:EXPANDABLE;c:ACTIONS;"), Field("aPostActions", "f:EDIT;e:EXPANDABLE;c:ACTIONS;"),
        Field("nMovie", kMovieEdit), Field("bForceShadowMapParams", kMovieEdit, kFlag),
        Field("fForceShadowMapRadius", kMovieEdit), Field("fForceShadowMapRadiusMul", kMovieEdit),
        Field("sComment", kMovieEdit), Field("fStartTime", kMovieAdvanced), Field("fEndTime", kMovieAdvanced),
        Field("fSpeed", kMovieAdvanced), Field("bDoNotRecordInReplays", kMovieParams, kFlag)},
       {"InvokePostActions"}},
      {&act_Movie::s_RTTI, "act_Movie", 0x20026, &Action::s_RTTI, false, true,
       {Field("cMovie", "f:EDIT;e:BROWSE_OBJECT;", kRef)}, {}},
      {&act_MovieWait::s_RTTI, "act_MovieWait", 0x20025, &act_Movie::s_RTTI, false, true, {}, {"InvokeAction"}},
      {&act_StopMovie::s_RTTI, "act_StopMovie", 0x2001D, &Action::s_RTTI, false, true,
       {Field("cMovie", "f:EDIT;e:BROWSE_OBJECT;", kRef)}, {}},
      {&act_EnableDisable::s_RTTI, "act_EnableDisable", 0x20029, &Action::s_RTTI, false, true,
       {Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object to be enabled;", kRef),
        Field("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects to be enabled;"),
        Field("cType", "f:EDIT;d:Type of action;")},
       {}},
      {&act_LockUnlock::s_RTTI, "act_LockUnlock", 0x20027, &Action::s_RTTI, false, true,
       {Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;", kRef), Field("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;"),
        Field("cType", "f:EDIT;")},
       {}},
      {&act_OpenClose::s_RTTI, "act_OpenClose", 0x20023, &Action::s_RTTI, false, true,
       {Field("cType", "f:EDIT;"), Field("eOpenDirection", "f:EDIT;"),
        Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;", kRef), Field("aTargets", "f:EDIT;e:BROWSE_OBJECT;")},
       {}},
      {&act_StartStop::s_RTTI, "act_StartStop", 0x2001E, &Action::s_RTTI, false, true,
       {Field("cType", "f:EDIT;"), Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;", kRef),
        Field("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;")},
       {}},
      {&act_Freeze::s_RTTI, "act_Freeze", 0x20028, &Action::s_RTTI, false, true,
       {Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object that state is to be modified;", kRef),
        Field("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects that state is to be modified;"),
        Field("cType", "f:EDIT;d:Type of action;")},
       {}},
      {&act_Invoke::s_RTTI, "act_Invoke", 0x2002C, &Action::s_RTTI, false, true,
       {Field("cTarget", kModified, kRef), Field("aTargets", kModifiedArray)},
       {}},
      {&act_Appear::s_RTTI, "act_Appear", 0x2002B, &Action::s_RTTI, false, true,
       {Field("cTarget", kModified, kRef), Field("aTargets", kModifiedArray),
        Field("cType", "f:EDIT;d:Type of action;"),
        Field("cDestinationObject", "f:EDIT;e:BROWSE_OBJECT;d:Where object is to be moved during this action;", kRef)},
       {}},
      {&act_Accomplish::s_RTTI, "act_Accomplish", 0x2002D, &Action::s_RTTI, false, true,
       {Field("cTarget", kModified, kRef), Field("cType", "f:EDIT;d:Type of action;")},
       {}},
      {&cnd_IsEnabled::s_RTTI, "cnd_IsEnabled", 0x20035, &Condition::s_RTTI, false, true,
       {Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;", kRef)}, {}},
      {&cnd_IsOpened::s_RTTI, "cnd_IsOpened", 0x20037, &Condition::s_RTTI, false, true,
       {Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;", kRef)}, {}},
      {&cnd_IsLocked::s_RTTI, "cnd_IsLocked", 0x20036, &Condition::s_RTTI, false, true,
       {Field("cTarget", "f:EDIT;e:BROWSE_OBJECT;", kRef)}, {}},
      {&cnd_ObjectsDistance::s_RTTI, "cnd_ObjectsDistance", 0x20038, &Condition::s_RTTI, false, true,
       {Field("cObject1", "f:EDIT;e:BROWSE_OBJECT;", kRef), Field("cObject2", "f:EDIT;e:BROWSE_OBJECT;", kRef),
        Field("fDistance", "f:EDIT;"), Field("cRelation", "f:EDIT;"),
        Field("nDimensions", "f:EDIT;e:ADVANCED;d:3:Dist3D, 2:Dist2D, 1:Dist along cObject1 forward;")},
       {}},
      {&act_PlaySound::s_RTTI, "act_PlaySound", 0x20022, &Action::s_RTTI, false, true,
       {Field("cPlace", "f:EDIT;e:BROWSE_OBJECT;", kRef), Field("bLooped", "f:EDIT;d:Loop sound;", kFlag),
        Field("fPlaceMin", "f:EDIT;"), Field("fPlaceVol", "f:EDIT;"),
        Field("sSoundFile", "f:EDIT;e:BROWSE_FILE;p:sound;"),
        Field("fDuration", "f:EDIT;d:Time when stop wave, 0.0 means play all;"),
        Field("VolumeSource", "f:EDIT;e:COMBO;d:Type of sound;")},
       {"StopSoundWave"}},
      {&act_PlaySoundWait::s_RTTI, "act_PlaySoundWait", 0x2002F, &act_PlaySound::s_RTTI, false, true, {},
       {"InvokeNext", "InvokeAction"}},
      {&AudienceModel::s_RTTI, "AudienceModel", 0x28138, &ModelObject::s_RTTI, false, true,
       {Field("m_Idleanim", "f:EDIT;d:Name of the idle animation sequence;"),
        Field("m_Actionanim", "f:EDIT;d:Name of the action animation sequence;"),
        Field("m_ActionInterval", "f:EDIT;d: Name of the action animation sequence; "),
        Field("m_Distance", "f:EDIT;d:Name of the action animation sequence;  ")},
       {"PlayAnimIdle", "PlayAnimAction", "PreparePlayAnimAction", "CheckDistance"}},
      {&LabelledModelObject::s_RTTI, "LabelledModelObject", 0x28171, &ModelObject::s_RTTI, false, true,
       {Field("m_FXName", "f:EDIT;d:Name of the fx with text style definition;"),
        Field("m_DefaultText", "f:EDIT;d:Default text;"), Field("m_Direction", "f:EDIT;d:Up direction of the text;"),
        Field("m_OffsetDirection", "f:EDIT;d:Offset direction;"), Field("m_PerLetterOffset", "f:EDIT;d:Offset per letter;"),
        Field("m_DefaultColor", "f:EDIT;d:Color of the text;"), Field("m_Test", "f:EDIT;d:Test fx;", kFlag)},
       {"ReloadText"}},
      {&FXEmitter::s_RTTI, "FXEmitter", 0x2003B, &EditorRenderableObject::s_RTTI, false, true,
       {Field("sFXNamePrefix",
              "f:EDIT;e:EDIT;c:FXEmitter;d:Prefix of emitter and particle or sequence or flare definition "
              "(*_emitter.fx, *_particle.fx, *_sequence.fx, *_flare.fx);"),
        Field("m_bAutoStart", "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true, emitter starts upon creation;", kFlag),
        Field("m_bForceDeleteOnStop", "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be deleted when it's stopped;",
              kFlag),
        Field("m_bSequence", "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be created as sequence;", kFlag),
        Field("m_bFlare", "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be created as flare;", kFlag),
        Field("m_IsContinuous", "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If false fx is recreated each time it is started ;",
              kFlag),
        Field("m_OverrideLevelImportanceThreshold",
              "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx uses its own area threshold value ;", kFlag),
        Field("m_ImportanceThreshold",
              "f:EDIT;e:EDIT;c:FXEmitter;d:Customised area threshold (fraction of screen area) used when optimising "
              "physics (0.0 - no distance optimization) ;",
              "float"),
        Field("bTest", "f:EDIT;e:CHECKBOX;c:TEST;", kFlag)},
       {}},
      {&FXEmitterKelvo::s_RTTI, "FXEmitterKelvo", 0x28183, &FXEmitter::s_RTTI, false, true,
       {Field("m_Distance", "f:EDIT;e:EDIT;")}, {"Check"}},
      {&ModelObjectKelvo::s_RTTI, "ModelObjectKelvo", 0x28161, &ModelObject::s_RTTI, false, true, {}, {}},
      {&MovieKelvo::s_RTTI, "MovieKelvo", 0x2810e, &Movie::s_RTTI, false, true,
       {Field("m_RunPostActionOnReplay", "f:EDIT;e:CHECKBOX;c:PARAMS;d:Run postaction also when replay is active;",
              kFlag)},
       {}},
      {&MovieActionExecutor::s_RTTI, "MovieActionExecutor", 0x22579, &ModelObject::s_RTTI, false, true,
       {Field("aChain", kChain), Field("aChain1", kChain), Field("aChain2", kChain), Field("aChain3", kChain),
        Field("aChain4", kChain), Field("aChain5", kChain), Field("aChain6", kChain), Field("aChain7", kChain),
        Field("aChain8", kChain), Field("aChain9", kChain)},
       {"Execute", "Execute1", "Execute2", "Execute3", "Execute4", "Execute5", "Execute6", "Execute7", "Execute8",
        "Execute9"}},
  };
  // The EXPECT checks let the loop go on, so one run can report differences in several classes.
  // The ASSERT on a missing method ends the whole test, including the owner and interface checks
  // after the loop.
  for (const Case& c : cases) {
    // All rows fail on the same source lines, so the class name is added to each message to tell
    // them apart.
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.record->GetClassNameA(), c.name);
    EXPECT_EQ(c.record->GetClassId(), c.id);
    // Both lookups must return the very record of the row, compared by address. A second record
    // registered under the same name or id would not pass, even with equal contents.
    EXPECT_EQ(engine::rtti::FindClassByName(c.name), c.record);
    EXPECT_EQ(engine::rtti::FindClassById(c.id), c.record);
    // Also matters for the field check further down, because OwnFields skips as many entries as
    // this parent has.
    EXPECT_EQ(c.record->GetBaseClass(), c.parent);
    // The pointer owns the new object and destroys it at the end of this pass, before the next
    // class is created.
    std::unique_ptr<CRTTIObject> made(c.record->CreateInstance());
    // Checks both directions: a class that should be creatable must give an object, and one that
    // should not must give null.
    EXPECT_EQ(made != nullptr, c.factory);
    if (made) {
      // Catches a class that inherits or names the wrong factory: the object would exist, but
      // would report its parent's record. The guard is needed because null is correct for some
      // rows.
      EXPECT_EQ(made->GetRTTI(), c.record);
    }
    // Compares number, order and text at once. act_OpenClose must list cType before cTarget while
    // act_LockUnlock must list it after aTargets, so a mere swap of two registrations fails.
    EXPECT_EQ(OwnFields(*c.record), c.fields);
    // Set by the fields callback, which reading the fields has run.
    EXPECT_EQ((c.record->GetFlags() & 2u) != 0, c.baseFlag);
    for (const char* method : c.methods) {
      const CRTTIVoidMethod* found = c.record->FindMethod(method);
      // An assertion and not an expectation, because the next line reads through the pointer.
      ASSERT_NE(found, nullptr) << method;
      EXPECT_STREQ(found->GetName(), method);
    }
  }
  // Subclasses that rename the hand-over register their own entry.
  EXPECT_EQ(act_Wait::s_RTTI.FindMethod("InvokeAction")->GetOwner(), &act_Wait::s_RTTI);
  // The table finds a method by name without looking at who registered it; here the owner is
  // compared. The results are used without a null check, which relies on the loop above having
  // found each of these names.
  EXPECT_EQ(act_MovieWait::s_RTTI.FindMethod("InvokeAction")->GetOwner(), &act_MovieWait::s_RTTI);
  EXPECT_EQ(act_PlaySoundWait::s_RTTI.FindMethod("InvokeAction")->GetOwner(), &act_PlaySoundWait::s_RTTI);
  // Action registers an InvokeNext of its own, and act_PlaySoundWait derives from it by way of
  // act_PlaySound. The owner shows that the lookup on the subclass reaches its own entry and not
  // the one further up.
  EXPECT_EQ(act_PlaySoundWait::s_RTTI.FindMethod("InvokeNext")->GetOwner(), &act_PlaySoundWait::s_RTTI);
  // Interfaces have no column in the table, so the three classes expected to implement one are
  // checked by hand.
  EXPECT_TRUE(Trigger::s_RTTI.IsImplementingInterface(&iact_EnableDisable::s_RTTI));
  EXPECT_TRUE(FXEmitter::s_RTTI.IsImplementingInterface(&iact_StartStop::s_RTTI));
  EXPECT_TRUE(TriggerCyclic::s_RTTI.IsImplementingInterface(&iact_EnableDisable::s_RTTI));
}

// Stored or scripted names and numbers of the hint enumerations must keep matching, so the test
// compares each pair and its place in the list.
TEST(LevelScriptRegistrationTest, HintEnumerationsKeepTheirNamesAndValues) {
  const auto names = [](const char* field) {
    std::vector<std::string> listed;
    // A field that is missing gives a null pointer and one that is no enumeration fails the cast.
    // Both end in an empty list, which then differs from the expected one, so neither case crashes
    // the test.
    const auto* info = dynamic_cast<const CEnumInfo*>(InstantHint::s_RTTI.FindField(field));
    if (!info) return listed;
    // Number and name are joined without a separator: value 0 with the name "EInstantHint::Show"
    // becomes "0EInstantHint::Show".
    for (const CEnumInfo::Value& value : info->GetValues()) listed.push_back(std::to_string(value.value) + value.name);
    return listed;
  };
  EXPECT_EQ(names("m_Action"),
            (std::vector<std::string>{"0EInstantHint::Show", "1EInstantHint::Hide", "2EInstantHint::None"}));
  EXPECT_EQ(names("m_Pos"), (std::vector<std::string>{"0EHintPos::Default", "1EHintPos::LeftUp", "2EHintPos::RightUp",
                                                      "3EHintPos::LeftDown", "4EHintPos::RightDown",
                                                      "5EHintPos::RightUpLower"}));
  InstantHint fresh;
  // None has the value 2, so this default has to be set by construction; an object merely filled
  // with zeros would say Show. For m_Pos the default does have the value 0.
  EXPECT_EQ(fresh.m_Action, EInstantHint::None);
  EXPECT_EQ(fresh.m_Pos, EHintPos::Default);
}

// The list order is checked as it was registered, and it need not follow the values. Sorting the
// entries or dropping a second name for the same value would fail here.
TEST(LevelScriptRegistrationTest, ObjectActionEnumerationsKeepTheirListedOrderAndAliases) {
  // Takes the record as a parameter because the enumerations belong to several classes. A missing
  // or differently typed field again gives an empty list.
  const auto names = [](CRTTI& record, const char* field) {
    std::vector<std::string> listed;
    const auto* info = dynamic_cast<const CEnumInfo*>(record.FindField(field));
    if (!info) return listed;
    for (const CEnumInfo::Value& value : info->GetValues()) listed.push_back(std::to_string(value.value) + value.name);
    return listed;
  };
  // The values run 2, 1, 3 in list order, so the position of an entry cannot be used as its value.
  EXPECT_EQ(names(act_OpenClose::s_RTTI, "cType"),
            (std::vector<std::string>{"2EOpenClose::_CLOSE", "1EOpenClose::_OPEN", "3EOpenClose::_TOGGLE"}));
  // Six names cover four values: RIGHT shares 1 with CLOCKWISE, and LEFT shares 2 with
  // COUNTER_CLOCKWISE. A value alone therefore does not lead back to a single name.
  EXPECT_EQ(names(act_OpenClose::s_RTTI, "eOpenDirection"),
            (std::vector<std::string>{"0EOpenDirection::AUTO", "1EOpenDirection::CLOCKWISE",
                                      "2EOpenDirection::COUNTER_CLOCKWISE", "3EOpenDirection::LEAVE",
                                      "2EOpenDirection::LEFT", "1EOpenDirection::RIGHT"}));
  // Listed in falling order of value, 3, 2, 1, which again is not the order of the numbers.
  EXPECT_EQ(names(cnd_ObjectsDistance::s_RTTI, "cRelation"),
            (std::vector<std::string>{"3ERelation::_EQUAL", "2ERelation::_GREATER", "1ERelation::_LESS"}));
  EXPECT_EQ(names(act_Freeze::s_RTTI, "cType"),
            (std::vector<std::string>{"1EFreeze::_FREEZE", "2EFreeze::_UNFREEZE", "3EFreeze::_FREEZE_PHYSICS_ONLY",
                                      "4EFreeze::_UNFREEZE_PHYSICS_ONLY"}));
  const act_OpenClose openClose;
  const cnd_ObjectsDistance distance;
  // All three defaults checked here are nonzero, so they depend on the constructors: a toggle for
  // the action, and equality for the relation.
  EXPECT_EQ(openClose.cType, EOpenClose::_TOGGLE);
  EXPECT_EQ(distance.cRelation, ERelation::_EQUAL);
  // By the field's own descriptor, 3 measures the distance in three dimensions.
  EXPECT_EQ(distance.nDimensions, 3);
}

// A reference typed to conditions refuses other objects, as level data rely on.
TEST_F(LevelScriptTest, ReferencesHoldOnlyTheirClass) {
  // Both objects are actions, so the first one is a real object of the wrong class for a condition
  // reference, not a name that cannot be resolved.
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"NotACondition\")\nobject(\"ScriptTestAction\", \"A\")\n"));
  // Goes through the field's registration, since assigning to the member directly would be refused
  // by the compiler. The cast also proves that cCondition is registered as a reference field.
  auto* field = dynamic_cast<CRTTIFieldPtr*>(Action::s_RTTI.FindField("cCondition"));
  ASSERT_NE(field, nullptr);
  auto* a = Find<Action>("A");
  // The first argument is the object whose field is written, the second the object to refer to.
  field->SetObject(a, Find<Action>("NotACondition"));
  // The level gives "A" no condition, so the refusal shows as a reference that is still empty.
  // What happens to a reference that already holds a condition is not covered here.
  EXPECT_EQ(a->cCondition, nullptr);
}

}  // namespace
}  // namespace level_script_test
