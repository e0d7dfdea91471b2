// The order kinds and the queue, with their save chunks.
#include "games/RoriRUR/Game/AI/Orders/Orders.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

// The kinds name Order as their parent and register no fields of their own; the save face is
// declared once, on Order.
CRTTINative<Order> Order::s_RTTI("Order", Order::kClassId, &Order::RegisterFields, nullptr);
CRTTINative<odr_Wait> odr_Wait::s_RTTI("odr_Wait", odr_Wait::kClassId, &NoRTTIFields, &Order::s_RTTI);
CRTTINative<odr_CoveringFire> odr_CoveringFire::s_RTTI("odr_CoveringFire", odr_CoveringFire::kClassId, &NoRTTIFields,
                                                       &Order::s_RTTI);
CRTTINative<odr_ThrowGrenade> odr_ThrowGrenade::s_RTTI("odr_ThrowGrenade", odr_ThrowGrenade::kClassId, &NoRTTIFields,
                                                       &Order::s_RTTI);
CRTTINative<OrdersQueue> OrdersQueue::s_RTTI("OrdersQueue", OrdersQueue::kClassId, &OrdersQueue::RegisterFields,
                                             nullptr);

void Order::RegisterFields() {
  RTTIFields<Order> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

void OrdersQueue::RegisterFields() {
  RTTIFields<OrdersQueue> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

// ---- the base ----

bool Order::IsExpired(const AIController* controller) const {
  // An order without a positive time limit does not expire.
  if (!controller || m_TimeLimit <= 0.0f) return false;
  const float started = controller->GetOrderTimer();
  // A timer at zero or below counts as not started. With a limit of 7 and a timer of 20, the order
  // still stands at time 27 and has expired at 27.5.
  return started > 0.0f && static_cast<float>(controller->GetTime()) - started > m_TimeLimit;
}

void Order::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(m_ScenarioIndex);
  out->WriteFloat(m_TimeLimit);
}

void Order::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // Replaces the scenario index the constructor took, so the saved number decides which scenario
  // the order names.
  m_ScenarioIndex = in->ReadInt();
  m_TimeLimit = in->ReadFloat();
}

// Writes a kind's chunk with the base chunk nested first and the kind's own fields behind it. The
// extra step is a plain function pointer, so the lambdas passed in cannot capture and get the
// order as an argument instead.
void Order::SaveAs(ISaveFile* file, int chunkId, void (*extra)(Order&, ISaveFile&)) {
  FileChunk chunk(SgCreateChunk(file, chunkId));
  if (!chunk.GetChunk()) return;
  // The qualified call matters: a virtual one would land in the kind's Save again and never end.
  Order::Save(&chunk);
  extra(*this, chunk);
}

void Order::LoadAs(ISaveFile* file, int chunkId, void (*extra)(Order&, ISaveFile&)) {
  FileChunk chunk(SgOpenChunk(file));
  // With a wrong id neither the base nor the kind's fields are read, and the order keeps its
  // constructed values.
  if (!chunk.GetChunk() || chunk.GetID() != chunkId) return;
  Order::Load(&chunk);
  extra(*this, chunk);
}

// ---- the kinds ----

odr_Wait::odr_Wait() { m_ScenarioIndex = scenario_index::Take("OrderWait"); }

void odr_Wait::Save(ISaveFile* file) {
  SaveAs(file, kSaveChunkId, [](Order& order, ISaveFile& chunk) {
    // The cast holds because the order passed in is the object whose Save was called.
    SgChunkOf(&chunk)->WriteFloat(static_cast<odr_Wait&>(order).m_WaitTime);
  });
}

void odr_Wait::Load(ISaveFile* file) {
  LoadAs(file, kSaveChunkId, [](Order& order, ISaveFile& chunk) {
    static_cast<odr_Wait&>(order).m_WaitTime = SgChunkOf(&chunk)->ReadFloat();
  });
}

odr_CoveringFire::odr_CoveringFire() {
  m_ScenarioIndex = scenario_index::Take("OrderCoveringFire");
  // Default limit for a covering fire order made directly; Given puts its own limit over it.
  m_TimeLimit = 7.0f;
}

// The order is allocated here and belongs to the caller until a queue takes it; a queue deletes
// what it holds.
odr_CoveringFire* odr_CoveringFire::Given(NewAI* target) {
  auto* order = new odr_CoveringFire();
  order->m_TimeLimit = kGivenTimeLimit;
  order->m_Target = target;
  return order;
}

// Null when no target is set or when the object is not a NewAI.
NewAI* odr_CoveringFire::GetTarget() const { return dynamic_cast<NewAI*>(m_Target.Get()); }

void odr_CoveringFire::Save(ISaveFile* file) {
  SaveAs(file, kSaveChunkId, [](Order& order, ISaveFile& chunk) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(static_cast<odr_CoveringFire&>(order).m_Target.Get()));
  });
}

void odr_CoveringFire::Load(ISaveFile* file) {
  LoadAs(file, kSaveChunkId, [](Order& order, ISaveFile& chunk) {
    static_cast<odr_CoveringFire&>(order).m_Target = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
  });
}

odr_ThrowGrenade::odr_ThrowGrenade() { m_ScenarioIndex = scenario_index::Take("OrderThrowGrenade"); }

void odr_ThrowGrenade::Save(ISaveFile* file) {
  SaveAs(file, kSaveChunkId, [](Order& order, ISaveFile& chunk) {
    auto& self = static_cast<odr_ThrowGrenade&>(order);
    // The target goes first and the three coordinates follow; Load has to read them in exactly
    // this order.
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(self.m_Target.Get()));
    ISGChunk* out = SgChunkOf(&chunk);
    out->WriteFloat(self.m_TargetPosition.x);
    out->WriteFloat(self.m_TargetPosition.y);
    out->WriteFloat(self.m_TargetPosition.z);
  });
}

void odr_ThrowGrenade::Load(ISaveFile* file) {
  LoadAs(file, kSaveChunkId, [](Order& order, ISaveFile& chunk) {
    auto& self = static_cast<odr_ThrowGrenade&>(order);
    // The reference is read even if it turns out to be of another type, so the coordinates behind
    // it still line up.
    self.m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    ISGChunk* in = SgChunkOf(&chunk);
    self.m_TargetPosition.x = in->ReadFloat();
    self.m_TargetPosition.y = in->ReadFloat();
    self.m_TargetPosition.z = in->ReadFloat();
  });
}

// ---- the queue ----

void OrdersQueue::PopFront() {
  // The front order is deleted, not handed back, so a pointer to it taken earlier is dead after
  // this call.
  if (m_Items.empty()) return;
  delete m_Items.front();
  m_Items.erase(m_Items.begin());
}

void OrdersQueue::Clear() {
  for (Order* order : m_Items) delete order;
  m_Items.clear();
}

void OrdersQueue::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The count comes first, then the references from front to back, which keeps the order of
  // execution across a load.
  out->WriteInt(GetCount());
  for (Order* order : m_Items) SgSaveObjectRef(&chunk, order);
}

void OrdersQueue::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // Happens only once the chunk id has matched, so a foreign chunk does not cost the queue its
  // present orders.
  Clear();
  // Every reference starts with a flag: a count past that many is damage.
  const int count = in->ReadCount(ESGValue::Bool);
  // A reference that is not an Order is stored as null and still takes up a place in the queue.
  for (int i = 0; i < count && !in->Failed(); ++i) m_Items.push_back(dynamic_cast<Order*>(SgLoadObjectRef(&chunk)));
}
