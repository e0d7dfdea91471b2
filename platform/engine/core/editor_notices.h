#pragma once
// What the level editor tells the objects of the level it edits. Each call
// does nothing outside the editor: the game never hears these notices.

#pragma GCC visibility push(default)

#include <vector>

class CRTTI;
class IGSObject;
class ILevel;

namespace engine {
// The designer changed the object's fields.
void EditorAttributesChanged(IGSObject* object);
// One preview tick: every object of the level, in id order.
void EditorTestTick(ILevel* level);
// The designer added an object of the class beside the selected object
// `where`, which hears of it. Null when nothing was made.
IGSObject* EditorAddObject(IGSObject* where, CRTTI* record, const char* name, bool flag);
// A copy of `source` (its fields, references and place) beside it; the copy,
// then the source hear of it. Null when nothing was made.
IGSObject* EditorCloneObject(IGSObject* source, bool flag, const char* name);
// The designer deleted the object: the objects whose reference fields hold
// it hear so, then it goes.
void EditorDeleteObject(IGSObject* object);
// An object made an object of its own (a device's private weapon): the
// editor lists it under its maker so that the designer sees it and the level
// file keeps it. Outside the editor nothing is kept.
void InformEditorAboutObjectCreation(IGSObject* object);
// The ids the editor was told of, oldest first, for the editor's own views.
const std::vector<int>& EditorCreatedObjects();
}  // namespace engine

#pragma GCC visibility pop
