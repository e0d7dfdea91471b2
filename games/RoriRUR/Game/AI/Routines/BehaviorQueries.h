#pragma once
// What the waypoint a body is at has in store for it: the first of its
// behaviours, once that may start, or at a waypoint without behaviours the
// climb the next one begins with. The walk looks where these point; asking
// never changes a condition's state.
#include <string>

class AIController;
class Behavior;
class IGSObject;

// The behaviour may start now: it has no condition, or its condition holds,
// asked quietly so that a one-shot condition is not used up.
bool BehaviorMayStart(const Behavior* behavior);
// The name of the clip the first behaviour plays: the body's own clip of the
// sequence it picks from a set, else the clip it names; "" for none.
std::string& GetBehaviorAnimName(std::string& out, AIController* controller);
// What the body looks at on its way there: the first behaviour's look
// target, else the next waypoint's climb; null for nothing.
IGSObject* GetBehaviorLookTarget(AIController* controller);
// Whether the first behaviour fights from the fight nodes.
bool QueryBehaviorFlag(AIController* controller);
