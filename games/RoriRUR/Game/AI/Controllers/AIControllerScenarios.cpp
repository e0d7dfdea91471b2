// Which scenario an AI follows: the level's table of scenario instances
// (one of every class derived from "Scenario", shared by every brain), the
// generators that narrow what is allowed, the choice by priority and weight,
// and the event that starts the winner.
#include <cstring>
#include <map>
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/core/profiler.h"

extern const CRTTIVoidMethod g_AICPerformNextTask;

namespace {

struct ScenarioTable {
  // The last level's instances go with the process.
  ~ScenarioTable() {
    if (owned)
      for (IAIScenario* scenario : entries) delete scenario;
  }
  std::vector<IAIScenario*> entries;
  // Instances the table made (and deletes); a test's table is the test's.
  bool owned = false;
  // Collected once per level: brains of the same level share it.
  const ILevel* level = nullptr;
  bool collected = false;
  bool installed = false;
  int waitForEnemyAction = -1;
};

ScenarioTable& Table() {
  static ScenarioTable table;
  return table;
}

int FindWaitForEnemyAction(const std::vector<IAIScenario*>& entries) {
  for (IAIScenario* scenario : entries) {
    if (scenario && std::strcmp(scenario->GetScenarioClassName(), "WaitForEnemyAction") == 0)
      return scenario->GetScenarioIndex();
  }
  return -1;
}

}  // namespace

void AIController::CollectScenarios(const ILevel* level) {
  ScenarioTable& table = Table();
  // A test's table stays until the test takes it away.
  if (table.collected && (table.installed || table.level == level)) return;
  DeleteScenarios();
  table.collected = true;
  table.level = level;
  CRTTI* base = engine::rtti::FindClassByName("Scenario");
  if (!base) return;
  std::vector<CRTTI*> records;
  for (CRTTI* record : engine::rtti::AllClasses())
    if (record != base && !record->IsInterface() && record->FromClass(base)) records.push_back(record);
  // Each class's index is its place in the table; the table reaches the
  // highest index handed out.
  table.owned = true;
  for (CRTTI* record : records) {
    CRTTIObject* made = record->CreateNativeInstance();
    auto* scenario = dynamic_cast<IAIScenario*>(made);
    if (!scenario) {
      delete made;
      break;
    }
    const int number = scenario->GetScenarioIndex();
    if (number < 0 || number >= ScenarioMask::kSize) {
      delete made;
      continue;
    }
    if (number >= static_cast<int>(table.entries.size())) table.entries.resize(static_cast<size_t>(number) + 1, nullptr);
    if (table.entries[static_cast<size_t>(number)]) {
      delete made;
      continue;
    }
    table.entries[static_cast<size_t>(number)] = scenario;
    scenario->Initialize();
  }
  table.waitForEnemyAction = FindWaitForEnemyAction(table.entries);
}

void AIController::DeleteScenarios() {
  ScenarioTable& table = Table();
  if (table.owned) {
    for (IAIScenario* scenario : table.entries) delete scenario;
  }
  table.entries.clear();
  table.owned = false;
  table.collected = false;
  table.installed = false;
  table.level = nullptr;
  table.waitForEnemyAction = -1;
  scenario_generators::LastGrenadeTime() = -100.0f;
}

int AIController::GetScenarioCount() { return static_cast<int>(Table().entries.size()); }

void AIController::InstallScenariosForTest(const std::vector<IAIScenario*>& scenarios) {
  DeleteScenarios();
  ScenarioTable& table = Table();
  table.entries = scenarios;
  table.collected = true;
  table.installed = true;
  table.waitForEnemyAction = FindWaitForEnemyAction(scenarios);
}

IAIScenario* AIController::GetScenario(int index) const {
  const std::vector<IAIScenario*>& entries = Table().entries;
  return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(index)] : nullptr;
}

// ---- generators ----

void AIController::InitGenerators() { m_AllowedScenarios.SetAll(); }

namespace {

std::map<std::string, AIController::GeneratorFactory>& GeneratorClasses() {
  static std::map<std::string, AIController::GeneratorFactory> classes;
  return classes;
}

}  // namespace

void AIController::RegisterGeneratorClass(const char* name, GeneratorFactory factory) {
  if (name && factory) GeneratorClasses()[name] = factory;
}

IScenarioGenerator* AIController::CreateGenerator(const char* name, AIController* controller) {
  auto found = name ? GeneratorClasses().find(name) : GeneratorClasses().end();
  return found == GeneratorClasses().end() ? nullptr : found->second(controller);
}

void AIController::DeleteGenerators() {
  for (IScenarioGenerator* generator : m_Generators) delete generator;
  m_Generators.clear();
}

void AIController::EvaluateGenerators() {
  for (IScenarioGenerator* generator : m_Generators) generator->Reset();
}

ScenarioMask AIController::RecalcGenerators() {
  const bool debug = AIDebugSwitch::IsOnFor(nullptr);
  if (debug) {
    ClearAIDebugText(nullptr);
    AppendAIDebugText(nullptr, (std::string("\nRecalcGenerators in AI:") + (m_Pawn ? m_Pawn->GetName() : "") + "\n").c_str());
  }
  m_ChosenScenarios.SetAll();
  for (IScenarioGenerator* generator : m_Generators) {
    generator->Recalc();
    m_ChosenScenarios.And(generator->GetMask());
  }
  if (debug) {
    AppendAIDebugText(nullptr, "***************************\n");
    for (IScenarioGenerator* generator : m_Generators)
      PrintScenarioSet(generator->GetGeneratorName(), generator->GetMask());
    AppendAIDebugText(nullptr, "***************************\n");
    PrintScenarioSet("ChosenScenarios:", m_ChosenScenarios);
  }
  return m_ChosenScenarios;
}

void AIController::PrintScenarioSet(const char* title, const ScenarioMask& mask) {
  if (!AIDebugSwitch::IsOnFor(nullptr)) return;
  std::string line = PadRight(title ? title : "", 27);
  m_DebugMask = m_AllowedScenarios;
  for (int n = m_DebugMask.Next(0); n >= 0 && n < GetScenarioCount(); n = m_DebugMask.Next(n + 1)) {
    const IAIScenario* scenario = GetScenario(n);
    line += PadRight(mask.Test(n) ? (scenario ? scenario->GetShortName() : "<null>") : "-----", 6);
  }
  line += "\n";
  AppendAIDebugText(nullptr, line.c_str());
}

// ---- the choice ----

int AIController::ChooseScenario(const ScenarioMask& mask) {
  if (mask.IsEmpty()) return -1;
  float best = -1.0f;
  float sum = 0.0f;
  std::vector<int> candidates;
  for (int n = mask.Next(0); n >= 0; n = mask.Next(n + 1)) {
    const IAIScenario* scenario = GetScenario(n);
    if (!scenario) continue;
    const float priority = scenario->GetPriority();
    if (priority > best) {
      candidates.clear();
      sum = 0.0f;
      best = priority;
    }
    if (priority == best) {
      candidates.push_back(n);
      sum += scenario->GetWeight();
    }
  }
  if (candidates.empty()) return -1;
  const float r = RandomFloat(sum);
  float total = 0.0f;
  for (int n : candidates) {
    total += GetScenario(n)->GetWeight();
    if (total > r) return n;
  }
  return -1;
}

void AIController::RequestEvent(int event, bool force) {
  static const int counter = engine::Profiler().RegisterCounter("AI/RequestEvent");
  ProfileScope scope(counter);
  ai_shared::ProfilingSection section(ai_shared::kRequestEvent);
  const bool forced = force || m_ForceReselect;
  m_ForceReselect = false;
  if (m_Dead || m_Frozen) return;
  if (event == kEventEditorActivity) m_ActivityDoneWhileFrozen = false;
  if (m_InPerform) {
    m_DeferredEvent = event;
    m_DeferredForce = m_DeferredForce || forced;
    return;
  }
  // A brain without judges of its own has no choice to make: what it was
  // given to do goes on.
  if (m_Generators.empty() && !Table().installed) return;
  IAIScenario* running = GetCurrScenario();
  if (running && running->HandlesEvent(this, event)) return;
  // The choice and the batch draw from the brain's own stream.
  m_ChoiceRandom.Run([&] {
    EvaluateGenerators();
    int chosen = ChooseScenario(RecalcGenerators());
    const bool restarts = event == kEventPain || event == kEventScenarioEnd || event == kEventCriticalHit;
    if (!forced && !restarts && running && chosen == m_CurrScenario) return;
    // Nothing chosen and nothing running: what the brain was handed outside
    // the choice (a level script's commands, a walk) goes on. A designer's
    // activity whose scenarios the game does not have, or the wait, gives
    // way to it again once the scenario that broke in is over. A body that
    // takes a side and was handed nothing at all waits for the enemy, and
    // goes on waiting; a neutral one does only what it was given.
    const bool given = HasPlaceOrActivity() || IsOnNeutralSide();
    if (chosen < 0 && m_CurrScenario < 0 && (given || m_CurrentTask || !m_Tasks.Empty())) return;
    const bool waiting = chosen < 0 && m_CurrScenario == Table().waitForEnemyAction && given;
    if (chosen < 0 && (waiting || (ShouldPerformEditorActivity() && !HasActivityScenario()))) {
      ClearTasks(0);
      m_PrevScenario = m_CurrScenario;
      m_CurrScenario = -1;
      if (m_CurrentTask) return;
      DisableCallMethod(&g_AICPerformNextTask);
      CallMethodIn(&g_AICPerformNextTask, 0.0f);
      return;
    }
    if (chosen < 0) chosen = Table().waitForEnemyAction;
    // Without a single scenario in the game there is no plan to change to:
    // the queue the brain was given stays as it is.
    IAIScenario* next = GetScenario(chosen);
    if (!next) return;
    ClearTasks(0);
    m_ScenarioEvent = event;
    m_PrevScenario = m_CurrScenario;
    m_CurrScenario = chosen;
    if (AIDebugSwitch::IsOnFor(nullptr))
      AppendAIDebugText(nullptr, (" SELECTED SCENARIO " + std::to_string(chosen) + " " + next->GetShortName() + " \n").c_str());
    // An event the batch itself raises (an alarm it changes) is chosen on
    // once the batch is complete.
    m_InPerform = true;
    next->Start(this);
    m_InPerform = false;
    m_StartedScenario = chosen;
    if (m_CurrentTask) return;
    DisableCallMethod(&g_AICPerformNextTask);
    CallMethodIn(&g_AICPerformNextTask, 0.0f);
  });
  if (m_DeferredEvent < 0) return;
  const int deferred = m_DeferredEvent;
  const bool deferredForce = m_DeferredForce;
  m_DeferredEvent = -1;
  m_DeferredForce = false;
  RequestEvent(deferred, deferredForce);
}

bool AIController::HasPlaceOrActivity() const {
  return m_CurrActivity || (m_Pawn && m_Pawn->GetCurrentWaypoint());
}

bool AIController::HasActivityScenario() const {
  auto* activity = dynamic_cast<IAIActivity*>(m_CurrActivity);
  const ScenarioMask* own = activity ? activity->GetScenarioMask() : nullptr;
  if (!own) return true;
  const ScenarioMask& editor = scenario_index::EditorSet();
  for (int n = own->Next(0); n >= 0; n = own->Next(n + 1))
    if (editor.Test(n) && GetScenario(n)) return true;
  return false;
}
