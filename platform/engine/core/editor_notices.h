#pragma once
// What the level editor tells the objects of the level it edits. Each call
// does nothing outside the editor: the game never hears these notices.

#pragma GCC visibility push(default)

class CRTTI;
class IGSObject;
class ILevel;

namespace engine {
// The designer changed the object's fields.
void EditorAttributesChanged(IGSObject* object);
// One preview tick: every object of the level, in id order.
void EditorTestTick(ILevel* level);
// The designer added an object of the class to the level of `where`; every
// other object of that level hears of it. Null when nothing was made.
IGSObject* EditorAddObject(IGSObject* where, CRTTI* record, const char* name);
// A copy of `source` (its fields, references and place) beside it; the copy
// hears of its source, then the level of the copy. Null when nothing was made.
IGSObject* EditorCloneObject(IGSObject* source, bool cloneFlag, const char* name);
// The designer deleted the object: it hears so, then goes.
void EditorDeleteObject(IGSObject* object);
}  // namespace engine

#pragma GCC visibility pop
