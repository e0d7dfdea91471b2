#pragma once
// The AI's placed markers (waypoints, fight nodes) sit inactive in a running
// level; the debug display wakes them so that they show and can be picked.
class ControlObject;

void SetMarkerVisibleInGame(ControlObject& marker, bool visible);
