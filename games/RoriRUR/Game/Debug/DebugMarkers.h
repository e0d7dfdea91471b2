#pragma once
// Development aids: a gizmo showing the axes of a skeleton element, a flag
// marker at an object, and keypad nudging of placed objects in a 3D menu scene
// (foundation/KeypadNudge.h holds the step and the point form).

class CRTTI;
class IControlObject;
class IGSObject;
class IModelObject;

inline constexpr const char* kMarkerModelClassName = "ModelObject";

// Null when the character is not in a level, no model class is registered or
// the object cannot be made.
IModelObject* CreateAxisGizmo(IModelObject* character, int element);
// A new marker on every call; null as above.
IModelObject* CreateFlagMarker(IGSObject* owner);
// Null objects are ignored.
void NudgeObject(IControlObject* object, int key);

// The same with the model class given, for code that builds its own models.
IModelObject* CreateAxisGizmoOfClass(CRTTI* modelClass, IModelObject* character, int element);
IModelObject* CreateFlagMarkerOfClass(CRTTI* modelClass, IGSObject* owner);
