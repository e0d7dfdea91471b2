#pragma once
// Which fight node an AI moves to next: every plain node within four steps
// of its own is scored against its preferred distances to the enemy, the
// cover and guns there, fire, the designer's rating and the deaths the node
// has seen; a node on the far side of the enemy is worth nothing. Also the
// flank search, the shot test from a node and the cover check in front of
// the pawn.

class AIController;
class FightNode;

FightNode* ChooseBestFightNode(AIController* controller, FightNode* current);
float ScoreFightNode(FightNode* node, AIController* controller, FightNode* current, float bestSoFar);
// A coop partner keeps off the player, and keeps up with him.
float PenaltyNearPlayer(AIController* controller, FightNode* node);
float PenaltyFarFromPlayer(AIController* controller, FightNode* node);
bool CanSeeEnemyFromNode(AIController* controller, FightNode* node);
bool FindFlankNode(AIController* controller);
bool UpdateCoverCheck(AIController* controller);
