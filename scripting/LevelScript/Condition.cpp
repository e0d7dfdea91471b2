/*
 * Evaluates the yes-or-no conditions that decide whether script actions run. Evaluate wraps each
 * class's own Test with a guard against loops, the chained m_And condition and the final negation;
 * EvaluateQuiet takes the same path through TestQuiet, for asking without side effects. Group
 * conditions evaluate their elements through Evaluate, so a tree is walked by recursion. Some
 * conditions keep state between evaluations, such as a timer that starts when first asked, so how
 * often and in what order they are evaluated matters.
 */
#include "scripting/LevelScript/Condition.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<Condition> Condition::s_RTTI("Condition", Condition::kClassId, &Condition::RegisterFields,
                                             &GameObject::s_RTTI);

void Condition::RegisterFields() {
  s_RTTI.SetFlags(2);
  RTTIFields<Condition> fields(s_RTTI);
  fields.Pointer<Condition>(&Condition::m_And, s_RTTI, "m_And",
                            "f:EDIT;e:ADVANCED;d:Next evaluted condition. It's result is anded with current codition "
                            "giving final result.;n:and;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&Condition::bNegate, "bNegate",
                               "f:EDIT;e:CHECKBOX;d:Evaluation returns negated value of Condition (after evaluating "
                               "'and' condition chain);")
      .Compress<bool>(4, false, true, 2, "bool");
}

namespace {
// Holds the address of every Condition that exists. Being local to the function, the set is built
// on first use, so even a condition constructed during static initialisation finds it ready.
std::unordered_set<const Condition*>& LiveConditions() {
  static std::unordered_set<const Condition*> live;
  return live;
}
}  // namespace

Condition::Condition() { LiveConditions().insert(this); }
Condition::~Condition() { LiveConditions().erase(this); }

// The address is looked up before anything is dereferenced, so a pointer to a condition whose
// destructor has already run, say because another owner deleted it, is just dropped. The owner's
// pointer is cleared first and cannot be used again during the deletion.
void Condition::DeleteOwned(Condition*& owned) {
  Condition* condition = owned;
  owned = nullptr;
  if (condition && LiveConditions().count(condition) != 0 && g_pObjectManager) {
    g_pObjectManager->DeleteObject(condition);
  }
}

// On true the caller has to clear m_Evaluating itself. On false it must leave the flag alone, as
// it belongs to the evaluation still running further up the stack.
bool Condition::EnterEvaluation() {
  if (!m_Evaluating) return m_Evaluating = true;
  CrashLogWarning("[Condition] %s takes part in its own evaluation; answering false\n", GetName());
  return false;
}

// Negation covers the whole chain: with Test true, m_And false and bNegate set, the answer is
// true. If Test fails, m_And is not evaluated at all, so a timer chained there does not start. A
// refused evaluation answers false whatever bNegate says.
bool Condition::Evaluate(GameObject* context) {
  if (!EnterEvaluation()) return false;
  m_Context = context;
  bool result = Test();
  // The chained condition never sees the caller's context.
  if (result && m_And) result = m_And->Evaluate(nullptr);
  m_Evaluating = false;
  // For two bools, "!=" flips the result exactly when bNegate is set.
  return result != bNegate;
}

// Must mirror Evaluate in all but the test it calls, or the quiet answer would differ from the
// real one. m_Context is left untouched.
bool Condition::EvaluateQuiet() {
  if (!EnterEvaluation()) return false;
  bool result = TestQuiet();
  if (result && m_And) result = m_And->EvaluateQuiet();
  m_Evaluating = false;
  return result != bNegate;
}

// Walks m_And links and group children with an explicit stack and keeps the worst status found. A
// constant condition raises 0 to 1, and a null root gives 0.
int Condition::GetTreeStatusEditor(Condition* root) {
  int status = 0;
  std::set<Condition*> visited;
  std::vector<Condition*> pending;
  if (root) pending.push_back(root);
  // Nothing ranks above 2, so the walk may end as soon as it is reached.
  while (!pending.empty() && status < 2) {
    Condition* condition = pending.back();
    pending.pop_back();
    // A condition met twice would walk a loop of the level data for ever.
    if (!visited.insert(condition).second) continue;
    status = std::max(status, condition->GetStatusEditor(nullptr));
    if (condition->IsConstant()) status = std::max(status, 1);
    if (condition->m_And) pending.push_back(condition->m_And);
    qrv::vector<Condition*> children;
    condition->GetChildren(children);
    for (Condition* child : children) {
      if (child) pending.push_back(child);
    }
  }
  return status;
}

// Deleting m_And runs its own OnDestroy in turn, so a chain is taken down link by link.
void Condition::OnDestroy() {
  DeleteOwned(m_And);
  GameObject::OnDestroy();
}

void Condition::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, m_And);
  chunk.GetChunk()->WriteBool(bNegate);
}

void Condition::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // Fields come back in the order Save wrote them: the reference, then the flag.
  m_And = dynamic_cast<Condition*>(SgLoadObjectRef(&chunk));
  bNegate = chunk.GetChunk()->ReadBool();
}

// ---- constants ----

CRTTIGameScript<cnd_TRUE> cnd_TRUE::s_RTTI("cnd_TRUE", cnd_TRUE::kClassId, &NoRTTIFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_FALSE> cnd_FALSE::s_RTTI("cnd_FALSE", cnd_FALSE::kClassId, &NoRTTIFields, &Condition::s_RTTI);

// ---- cnd_AND, cnd_OR ----

CRTTIGameScript<cnd_AND> cnd_AND::s_RTTI("cnd_AND", cnd_AND::kClassId, &cnd_AND::RegisterFields,
                                         &Condition::s_RTTI);

void cnd_AND::RegisterFields() {
  RTTIFields<cnd_AND> fields(s_RTTI);
  fields.Pointer<Condition>(&cnd_AND::condition1, Condition::s_RTTI, "condition1",
                            "f:EXPOSE;e:ADVANCED;d:First evaluated condition (if null evaluates as true)<DEPRECATED>;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<Condition>(&cnd_AND::condition2, Condition::s_RTTI, "condition2",
                            "f:EXPOSE;e:ADVANCED;d:Second evaluated condition (if null evaluates as true)<DEPRECATED>;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<Condition*>, Condition>(
      &cnd_AND::aAND, Condition::s_RTTI, "aAND",
      "f:EDIT;e:EXPANDABLE;d:array of evaluated conditions(if null evaluates as true);");
}

// There is no early exit on purpose of state: every element is evaluated even after one has
// failed, so two cnd_TimePassed elements both start their clocks in the same pass. Null elements
// count as true, and so does an empty list.
bool cnd_AND::Test() {
  bool all = true;
  for (Condition* element : aAND) {
    if (element && !element->Evaluate(nullptr)) all = false;
  }
  return all;
}

// Null elements are handed over as well; GetTreeStatusEditor skips them.
void cnd_AND::GetChildren(qrv::vector<Condition*>& children) const {
  for (Condition* element : aAND) children.push_back(element);
}

CRTTIGameScript<cnd_OR> cnd_OR::s_RTTI("cnd_OR", cnd_OR::kClassId, &cnd_OR::RegisterFields, &Condition::s_RTTI);

void cnd_OR::RegisterFields() {
  RTTIFields<cnd_OR> fields(s_RTTI);
  fields.Pointer<Condition>(&cnd_OR::condition1, Condition::s_RTTI, "condition1",
                            "f:EDIT;e:ADVANCED;d:First evaluated condition (if null evaluates as true)<DEPRECATED>;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<Condition>(&cnd_OR::condition2, Condition::s_RTTI, "condition2",
                            "f:EDIT;e:ADVANCED;d:Second evaluated condition (if null evaluates as true)<DEPRECATED>;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<Condition*>, Condition>(
      &cnd_OR::aOR, Condition::s_RTTI, "aOR",
      "f:EDIT;e:EXPANDABLE;d:array of evaluated conditions(if null evaluates as true);");
}

bool cnd_OR::Test() {
  // Without this line an empty list would answer false, because the loop below starts from false.
  if (aOR.empty()) return true;
  bool any = false;
  // As in cnd_AND, all elements are evaluated even once one holds, so that timers among them keep
  // running. A null element makes the whole group true.
  for (Condition* element : aOR) {
    if (!element || element->Evaluate(nullptr)) any = true;
  }
  return any;
}

void cnd_OR::GetChildren(qrv::vector<Condition*>& children) const {
  for (Condition* element : aOR) children.push_back(element);
}

// ---- cnd_TimePassed ----

CRTTIGameScript<cnd_TimePassed> cnd_TimePassed::s_RTTI("cnd_TimePassed", cnd_TimePassed::kClassId,
                                                       &cnd_TimePassed::RegisterFields, &Condition::s_RTTI);

void cnd_TimePassed::RegisterFields() {
  RTTIFields<cnd_TimePassed> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&cnd_TimePassed::fInterval, "fInterval", "f:EDIT;d:Time interval;");
  fields.Value<CRTTIFieldFloat>(&cnd_TimePassed::fIntervalRandomAdd, "fIntervalRandomAdd",
                                "f:EDIT;d:Random time interval change (in plus);");
  fields.Value<CRTTIFieldBool>(&cnd_TimePassed::bRestartAfterTimePassed, "bRestartAfterTimePassed",
                               "f:EDIT;d:Whether to restart the timer once the condition becomes true;")
      .Compress<bool>(4, false, true, 2, "bool");
}

cnd_TimePassed::cnd_TimePassed() { SetMarks(SaveMarks::kSaveable); }

float cnd_TimePassed::LevelTime() const { return static_cast<float>(GetTime()); }

// The comparison is strict: started at 10 with an interval of 3, it is still false at 13 and true
// just after.
bool cnd_TimePassed::IntervalPassed() const { return IsStarted() && LevelTime() - m_StartTime > m_DrawnInterval; }

// The first evaluation only starts the clock, so time counts from when the condition is first
// asked, not from the start of the level. With restart set, a true answer stops the clock and the
// next evaluation starts it anew; without it, the answer stays true from then on.
bool cnd_TimePassed::Test() {
  if (!IsStarted()) {
    Restart();
    return false;
  }
  if (!IntervalPassed()) return false;
  if (bRestartAfterTimePassed) m_StartTime = -1.0f;
  return true;
}

// Neither starts nor resets the clock, so until Test has run once this answers false.
bool cnd_TimePassed::TestQuiet() { return IntervalPassed(); }

// The random part is drawn once per start and kept; drawing it at each evaluation would move the
// deadline every time.
void cnd_TimePassed::Restart() {
  m_StartTime = LevelTime();
  // A fixed interval draws nothing: a plain timer in a level must not move
  // the shared stream every other random user reads.
  m_DrawnInterval = fInterval + (fIntervalRandomAdd != 0.0f ? RandomFloat(fIntervalRandomAdd) : 0.0f);
}

void cnd_TimePassed::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Condition::Save(&chunk);
  ISGChunk* data = chunk.GetChunk();
  data->WriteFloat(fInterval);
  data->WriteFloat(m_StartTime);
  data->WriteFloat(fIntervalRandomAdd);
  // The drawn interval is saved beside the settings it came from, so a loaded timer keeps its
  // deadline instead of drawing a new one.
  data->WriteFloat(m_DrawnInterval);
}

void cnd_TimePassed::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Condition::Load(&chunk);
  ISGChunk* data = chunk.GetChunk();
  fInterval = data->ReadFloat();
  // Only the start is a point in level time and needs restoring; the other values are durations
  // and are read back as they are.
  m_StartTime = SgRestoredLevelTime(data->ReadFloat());
  fIntervalRandomAdd = data->ReadFloat();
  m_DrawnInterval = data->ReadFloat();
}

// ---- cnd_Expression ----

CRTTIGameScript<cnd_Expression> cnd_Expression::s_RTTI("cnd_Expression", cnd_Expression::kClassId,
                                                       &cnd_Expression::RegisterFields, &Condition::s_RTTI);

// The text is evaluated anew at each Test, and any nonzero value holds: 0.5 and -1 count as true,
// 0 as false.
void cnd_Expression::RegisterFields() {
  RTTIFields<cnd_Expression> fields(s_RTTI);
  fields.String<qrv::string, &cnd_Expression::sExpression>(
      "sExpression", "f:EDIT;d:Boolean expression (must be true to satisfy condition);");
}

// Anything but a number (a text the evaluator cannot read included) reads as 0.
bool cnd_Expression::Test() { return EvaluateExpressionFloat(sExpression.c_str()) != 0.0f; }

// ---- Relation ----

CRTTIGameScript<Relation> Relation::s_RTTI("Relation", Relation::kClassId, &Relation::RegisterFields,
                                           &GameObject::s_RTTI);

// Relation publishes no fields of its own; it only sets the same flag value on its class record as
// Condition does.
void Relation::RegisterFields() { s_RTTI.SetFlags(2); }
