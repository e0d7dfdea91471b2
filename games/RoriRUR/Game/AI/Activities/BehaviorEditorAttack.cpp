// The fight-node attack behaviours: the node the attack starts from, the
// nodes given back when it ends, and the angle a shooting behaviour allows.
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Activities/ActivityFields.h"
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Placed/FightNodesGenerator.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Condition.h"

CRTTIGameScript<bhv_EditorAttack> bhv_EditorAttack::s_RTTI("bhv_EditorAttack", bhv_EditorAttack::kClassId,
                                                           &bhv_EditorAttack::RegisterFields, &BrimelBehavior::s_RTTI);
CRTTIGameScript<bhv_EditorAttackAircraft> bhv_EditorAttackAircraft::s_RTTI("bhv_EditorAttackAircraft",
                                                                           bhv_EditorAttackAircraft::kClassId,
                                                                           &bhv_EditorAttackAircraft::RegisterFields,
                                                                           &BrimelBehavior::s_RTTI);

namespace {

using namespace EditorScenarioIndex;
// Degrees to either side of straight ahead, used both as the test and as the limit handed back.
constexpr float kShootAngleLimit = 70.0f;
constexpr float kAttackDegreesPerRadian = 57.29578f;

NewAI* AttackerOf(AIController* controller) { return controller ? controller->GetPawn() : nullptr; }

// Selects the motion animation again for the motion the AI has asked for. An AI without an
// animation set or an active right weapon is left as it is.
void RebuildAnimTableForWeapon(NewAI& ai) {
  if (AIAnimations* set = ai.GetAnimations(); set && ai.GetActiveRightWeapon()) set->SelectMotionAnimation(ai.RequestedMotion());
}

// The nodes of the AI's route it holds go back, and so does its hold.
void ReleaseHeldNodes(AIController& controller) { ReleaseReservedObjects(&controller); }

// The chosen node becomes the current and the attack's first, held by the AI.
void TakeStartNode(AIController& controller, NewAI& ai, FightNode* node) {
  // Without fight data or a node nothing changes, so the previous current and initial nodes stay
  // in place.
  FightData* fight = controller.GetFightData();
  if (!fight || !node) return;
  fight->SetFightNode(node);
  fight->m_InitialNode = node;
  // The hold is made in the name of the pawn, not of the controller, and End releases the current
  // node with the same pawn.
  node->SetReservedFor(&ai);
}

}  // namespace

// Answers 70 when the target may be shot at and -1 when it may not. With the target at local x 1
// and z 1 the angle is 45 degrees and the result 70; at x 1 and z 0 it is 90 degrees and the
// result -1. A target that is no IControlObject has no position to measure and gives -1.
int ShootAngleLimitToward(const NewAI& ai, const IGSObject* target) {
  const auto* control = dynamic_cast<const IControlObject*>(target);
  if (!control) return -1;
  const auto* human = dynamic_cast<const NewAIHumanData*>(ai.GetAIData());
  // With AngleFree set the limit is granted without measuring, even for a target behind the AI.
  if (human && human->AngleFree) return static_cast<int>(kShootAngleLimit);
  // The offset is turned into the AI's own axes, so z points ahead and x to the side. Height plays
  // no part in the angle.
  const vec3 local = ai.VectorWorldToLocal(control->GetWorldPosition() - ai.GetWorldPosition());
  const float degrees = std::atan2(local.x, local.z) * kAttackDegreesPerRadian;
  return std::fabs(degrees) <= kShootAngleLimit ? static_cast<int>(kShootAngleLimit) : -1;
}

// ---- bhv_EditorAttack ----

void bhv_EditorAttack::RegisterFields() {
  using B = bhv_EditorAttack;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cFirstFightNode, FightNode::s_RTTI, "cFirstFightNode",
        "f:EDIT;c:FIGHT;e:BROWSE_OBJECT;d:Starting fightnode;");
  MtRef(f, &B::cEndCondition, Condition::s_RTTI, "cEndCondition",
        "f:EDIT;c:FIGHT;e:BROWSE_OBJECT;d:If condition is true the behavior will be ended;");
  MtBool(f, &B::bChooseNearestNode, "bChooseNearestNode",
         "f:EDIT;c:FIGHT;e:CHECKBOX;d:If true - searches for nearest node in given subnet;");
  MtBool(f, &B::bNoInitialShooting, "bNoInitialShooting",
         "f:EDIT;c:FIGHT;e:CHECKBOX;d:If true - ai will move immediately to a node, without shooting;");
}

bhv_EditorAttack::bhv_EditorAttack() {
  // The AI answers what happens around it while it attacks.
  bCritical = false;
  // Climbing, jumping down, the cannon and the aircraft attack are allowed beside the plain
  // attack, so the AI can switch among them without leaving this behaviour. The cannon has to be
  // named here because EditorSet does not contain it.
  for (int index : {kAttack, kAttackAircraft, kCannon, kClimb, kJumpDown}) m_ScenarioMask.Set(index);
}

FightNode* bhv_EditorAttack::GetTemporaryNode(NewAI& ai) {
  // The level's stock serves every attacker its own node; a module without
  // one (a network game) keeps one node per behaviour.
  if (g_pFightNodesGenerator) return g_pFightNodesGenerator->TakeNodeFor(&ai);
  // The kept pointer can outlast its node, so it is checked together with the id noted at
  // creation. A node that is gone is forgotten and made anew below.
  if (m_TemporaryNode && !IsLiveObjectRef(m_TemporaryNode, m_TemporaryNodeId)) m_TemporaryNode = nullptr;
  if (!m_TemporaryNode) {
    const std::string name = std::string(GetName()) + " start node";
    m_TemporaryNode = dynamic_cast<FightNode*>(CreateObject(&FightNode::s_RTTI, true, name.c_str()));
    m_TemporaryNodeId = m_TemporaryNode ? m_TemporaryNode->GetID() : 0;
  }
  // Moved on each request, so that a search starting from this node begins where the AI stands
  // now. AIs sharing the behaviour share the node as well, and the last one to ask decides its
  // place.
  if (m_TemporaryNode) m_TemporaryNode->SetWorldPosition(ai.GetWorldPosition());
  return m_TemporaryNode;
}

// A first node set by the designer is used as it is, or with bChooseNearestNode serves as the
// start of a search for a free one. With no first node, the flag decides between a search within
// kNearestNodeRadius and a search that starts from a temporary node at the AI. When the chosen way
// yields nothing the temporary node itself is the answer, so null is returned only if that cannot
// be had either.
FightNode* bhv_EditorAttack::ChooseStartNode(NewAI& ai) {
  FightNode* node = cFirstFightNode;
  if (node && bChooseNearestNode) node = FindNearestFreeFightNode(node, &ai);
  if (!cFirstFightNode) {
    if (bChooseNearestNode) {
      node = FindNearestFightNode(&ai, kNearestNodeRadius);
    } else if (FightNode* temporary = GetTemporaryNode(ai)) {
      node = FindNearestFreeFightNode(temporary, &ai);
      // On a moving object the node rides along with it.
      if (auto* parent = ai.GetParent(); node && parent) parent->AttachChild(node);
    }
  }
  return node ? node : GetTemporaryNode(ai);
}

void bhv_EditorAttack::Start(AIController* controller) {
  BrimelBehavior::Start(controller);
  NewAI* ai = AttackerOf(controller);
  if (!ai) return;
  // The clip depends on the weapon in hand, so it is selected again before the attack begins.
  RebuildAnimTableForWeapon(*ai);
  FightNode* node = ChooseStartNode(*ai);
  // The old holds have to go before the new node is taken. In the opposite order the hold on the
  // start node could be given up along with them.
  ReleaseHeldNodes(*controller);
  TakeStartNode(*controller, *ai, node);
}

void bhv_EditorAttack::End(AIController* controller) {
  NewAI* ai = AttackerOf(controller);
  if (!ai) return;
  FightData* fight = controller->GetFightData();
  // Inside a vehicle the reservations and the current node are left alone.
  if (!controller->InsideVehicle() && fight) {
    ReleaseHeldNodes(*controller);
    // Released through the fight data while the pointer is still there; the next line clears it,
    // and the node could not be found from here afterwards.
    if (auto* node = dynamic_cast<FightNode*>(fight->GetFightNode())) node->Release(ai);
    fight->SetFightNode(nullptr);
  }
  if (auto* human = dynamic_cast<NewAIHuman*>(ai)) human->StopAnimTrackingObject();
  // A lean that is still going on is closed with the present level time as its stop time. If the
  // AI was not leaning, the earlier stop time is kept.
  if (fight && fight->m_bLeaning) {
    fight->m_bLeaning = false;
    fight->m_fLeanStopTime = Task::LevelTimeOf(*controller);
  }
}

int bhv_EditorAttack::GetShootAngleLimit(AIController* controller) const {
  NewAI* ai = AttackerOf(controller);
  IGSObject* enemy = controller ? controller->GetActiveEnemy() : nullptr;
  // Without a pawn, an active enemy or a pawn that still exists, the answer is -1, the same as for
  // an enemy outside the angle.
  if (!ai || !enemy || ai->IsDestroyed()) return -1;
  return ShootAngleLimitToward(*ai, enemy);
}

// The active enemy is given only if it is an IControlObject, the same kind of target that
// ShootAngleLimitToward can measure.
IGSObject* bhv_EditorAttack::GetLookTarget(AIController* controller) const {
  return controller ? dynamic_cast<IControlObject*>(controller->GetActiveEnemy()) ? controller->GetActiveEnemy()
                                                                                  : nullptr
                    : nullptr;
}

int bhv_EditorAttack::GetStatusEditor(const char* field) const {
  // Either of two fields would settle the problem, so the error belongs to the behaviour as a
  // whole, asked for with a null or empty name. A question about a named field gets 0.
  if (field && *field) return 0;
  return !cFirstFightNode && !bChooseNearestNode ? 2 : 0;
}

void bhv_EditorAttack::Validate() {
  CValidator& validator = engine::GetValidator();
  if (!cFirstFightNode && !bChooseNearestNode)
    validator.Report(0, this, "!cFirstFightNode && !bChooseNearestNode", "Undefined first FightNode");
  if (!cEndCondition) validator.Report(0, this, "!cEndCondition", "No end condition");
}

void bhv_EditorAttack::Save(ISaveFile* file) {
  BrimelBehavior::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  SgSaveObjectRef(&chunk, cFirstFightNode);
  SgSaveObjectRef(&chunk, cEndCondition);
  // One byte for each flag: both set gives 1 | 256 = 257. Load reads 257 & 0xff = 1 for the first
  // and 257 >> 8 = 1 for the second.
  out->WriteInt(static_cast<int>(bChooseNearestNode) | static_cast<int>(bNoInitialShooting) << 8);
}

void bhv_EditorAttack::Load(ISaveFile* file) {
  BrimelBehavior::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // A chunk with another id is not read, and the fields keep the values they have.
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // References are read in the order Save wrote them, node first and condition second. One that
  // leads to an object of another type becomes null.
  cFirstFightNode = dynamic_cast<FightNode*>(SgLoadObjectRef(&chunk));
  cEndCondition = dynamic_cast<Condition*>(SgLoadObjectRef(&chunk));
  const int flags = in->ReadInt();
  bChooseNearestNode = (flags & 0xff) != 0;
  bNoInitialShooting = (flags >> 8 & 0xff) != 0;
}

// ---- bhv_EditorAttackAircraft ----

void bhv_EditorAttackAircraft::RegisterFields() {
  using B = bhv_EditorAttackAircraft;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cFirstFightNode, FightNode::s_RTTI, "cFirstFightNode",
        "f:EDIT;e:BROWSE_OBJECT;c:D TYPE FIGHT;d:Starting fightnode;");
  MtRef(f, &B::cEndCondition, Condition::s_RTTI, "cEndCondition",
        "f:EDIT;e:BROWSE_OBJECT;c:D TYPE FIGHT;d:If condition is true the behavior will be ended;");
  MtBool(f, &B::bChooseNearestNode, "bChooseNearestNode",
         "f:EDIT;e:CHECKBOX;c:D TYPE FIGHT;d:If true - searches for nearest node in given subnet;");
}

bhv_EditorAttackAircraft::bhv_EditorAttackAircraft() { m_ScenarioMask.Set(kAttackAircraft); }

void bhv_EditorAttackAircraft::Start(AIController* controller) {
  BrimelBehavior::Start(controller);
  NewAI* ai = AttackerOf(controller);
  if (!ai) return;
  // There is no temporary node to fall back on here. With no first node, or when the search finds
  // none free, TakeStartNode receives null and leaves the fight data as it was.
  FightNode* node = cFirstFightNode;
  if (node && bChooseNearestNode) node = FindNearestFreeFightNode(node, ai);
  TakeStartNode(*controller, *ai, node);
}

// Both the controller and its fight data may be missing; clearing the current node is then passed
// over.
void bhv_EditorAttackAircraft::End(AIController* controller) {
  BrimelBehavior::End(controller);
  if (FightData* fight = controller ? controller->GetFightData() : nullptr) fight->SetFightNode(nullptr);
}
