#pragma once
// Townspeople whose brains are of a kind the test names (the human brain
// with its senses, or a probe brain that records the AI events it is given),
// standing in a level stepped by the engine's frames.

#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace senses_test {

// A body whose kind names the brain class the test chose, with the sense
// fields a human body registers.
class SensingTownsman : public NewAI {
 public:
  static CRTTIGameScript<SensingTownsman> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static void RegisterFields() {
    RTTIFields<SensingTownsman> f(s_RTTI);
    f.Value<CRTTIFieldFloat>(&SensingTownsman::fHearingRange, "fHearingRange", "f:EDIT;e:EDIT;c:SENSES;");
    f.Value<CRTTIFieldFloat>(&SensingTownsman::fSightRange, "fSightRange", "f:EDIT;e:EDIT;c:SENSES;");
    f.Value<CRTTIFieldFloat>(&SensingTownsman::fMaxRecognitionRange, "fMaxRecognitionRange", "f:EDIT;e:EDIT;c:SENSES;");
  }
  static inline NewAIKindTable s_Kind{"AIControllerHuman"};
  float fHearingRange = 8000.0f;
  float fSightRange = 7000.0f;
  float fMaxRecognitionRange = 6000.0f;
  void OnInitAI() override {
    NewAI::OnInitAI();
    if (GetAIData()) GetAIData()->KindTable = &s_Kind;
  }
};
inline CRTTIGameScript<SensingTownsman> SensingTownsman::s_RTTI("SensingTownsman", 0x30E40,
                                                                &SensingTownsman::RegisterFields, &NewAI::s_RTTI);

// A brain that writes each AI event, with its body's name, into a log.
class ProbeBrain : public AIController {
 public:
  static CRTTIGameScript<ProbeBrain> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static inline std::vector<std::pair<std::string, int>>* s_Log = nullptr;
  // What the senses pass on: "noise <source> <type>" and "hit <amount>".
  static inline std::vector<std::string>* s_Heard = nullptr;
  void RequestEvent(int event, bool force) override {
    (void)force;
    if (s_Log && m_Pawn) s_Log->emplace_back(m_Pawn->GetName(), event);
  }
  void OnNoise(Actor* source, float loudness, int type, bool delayed) override {
    (void)loudness;
    const IGSObject* maker = source;
    if (s_Heard && delayed) s_Heard->push_back("noise " + std::string(maker ? maker->GetName() : "none") + " " +
                                                std::to_string(type));
  }
  void OnDamagedBy(float amount, int, IGSObject*, const vec3&, const vec3&, int) override {
    if (s_Heard) s_Heard->push_back("hit " + std::to_string(static_cast<int>(amount)));
  }
};
inline CRTTIGameScript<ProbeBrain> ProbeBrain::s_RTTI("ProbeBrain", 0x30E41, &NoRTTIFields, &AIController::s_RTTI);

class SensesTest : public ai_task_test::AITaskTest {
 protected:
  void TearDown() override {
    AITaskTest::TearDown();
    SensingTownsman::s_Kind.controllerClass = "AIControllerHuman";
    ProbeBrain::s_Log = nullptr;
    ProbeBrain::s_Heard = nullptr;
  }
  // Bodies of the chosen brain class, each at its place facing +z.
  bool LoadSensing(const std::vector<std::pair<std::string, vec3>>& people, const char* brain = "AIControllerHuman") {
    SensingTownsman::s_Kind.controllerClass = brain;
    std::wstring text =
        L"!object(s, s)\n!bool(s, i)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!position(v3)\n";
    for (const auto& [name, at] : people) {
      text += L"object(\"SensingTownsman\", \"" + std::wstring(name.begin(), name.end()) +
              L"\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n  text(\"m_sSkinName\", \"a\")\n"
              L"  bool(\"bDisappearOnStart\", 0)\n  position([" +
              std::to_wstring(at.x) + L", " + std::to_wstring(at.y) + L", " + std::to_wstring(at.z) + L"])\n}\n";
    }
    level = static_cast<rorirur_test::TestLevel*>(
        engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "senses.lvl"));
    if (!level) return false;
    Seconds(0.2f);
    return true;
  }
  SensingTownsman* Body(const char* name) const { return dynamic_cast<SensingTownsman*>(Person(name)); }
  AIControllerHuman* Human(const char* name) const {
    NewAI* ai = Person(name);
    return ai ? dynamic_cast<AIControllerHuman*>(ai->GetAIControllerObject()) : nullptr;
  }
  HearingSense* Hearing(const char* name) const {
    AIControllerHuman* brain = Human(name);
    return brain ? dynamic_cast<HearingSense*>(brain->GetHearingSense()) : nullptr;
  }
  template <class T>
  T* Make(float period) {
    auto* made = dynamic_cast<T*>(level->CreateObject(&T::s_RTTI, true, nullptr));
    if (made) made->SetPeriod(period);
    return made;
  }
  static std::string Describe(GameObject* object) {
    std::string line;
    if (object) object->DescribeState(line);
    return line;
  }
};

}  // namespace senses_test
