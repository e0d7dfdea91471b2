// The scenarios that carry out the brain's current order. The order's clock
// starts with the first batch, so an order waiting behind another does not
// run out meanwhile.
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Orders/Orders.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"

namespace order_scenarios {

// How often a covering character looks at its order's clock while it has
// no covering fire of its own to give.
constexpr float kCoverCheckPeriod = 0.5f;

void StartOrderClock(AIController& controller) {
  if (controller.GetOrderTimer() < 0.0f) controller.SetOrderTimer(static_cast<float>(controller.GetTime()));
}

}  // namespace order_scenarios

class OrderWait : public Scenario {
  ZX_SCENARIO_CLASS(OrderWait)
 public:
  OrderWait() { m_Priority = 100.0f; }
  const char* GetShortName() const override { return "OdWt"; }
  bool BlocksEvent(AIController*, int event) override { return event != _EV_SCENARIO_END; }
  void Perform(AIController* controller) override {
    auto* order = dynamic_cast<odr_Wait*>(controller->GetCurrentOrder());
    order_scenarios::StartOrderClock(*controller);
    if (order) Queue(controller, new TaskWait(order->m_WaitTime, 0, 0.2f));
    Keep(controller, new TaskOrderEnd());
    Scenario::Perform(controller);
  }
};
ZX_SCENARIO_REGISTER(OrderWait, Scenario, 139832);

class OrderCoveringFire : public Scenario {
  ZX_SCENARIO_CLASS(OrderCoveringFire)
 public:
  OrderCoveringFire() { m_Priority = 100.0f; }
  const char* GetShortName() const override { return "OdCF"; }
  bool BlocksEvent(AIController*, int event) override { return event != _EV_SCENARIO_END; }
  void Perform(AIController* controller) override {
    auto* order = dynamic_cast<odr_CoveringFire*>(controller->GetCurrentOrder());
    order_scenarios::StartOrderClock(*controller);
    if (!order || order->IsExpired(controller)) {
      Keep(controller, new TaskOrderEnd());
      return Scenario::Perform(controller);
    }
    // The covering fire itself is the fire plans' task; a body that has
    // none holds its place and looks at the clock again shortly.
    Task* cover = editor_scenarios::MakeTaskNamed("TaskCoveringFire");
    Queue(controller, cover ? cover : new TaskWait(order_scenarios::kCoverCheckPeriod, 0, 0.2f));
    Scenario::Perform(controller);
  }
};
ZX_SCENARIO_REGISTER(OrderCoveringFire, Scenario, 139830);
