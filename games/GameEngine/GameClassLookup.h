#pragma once
// Classes of later areas of the game are optional services: they are looked
// up by name when needed and every caller tests the answer for null, so the
// game runs without them.

class CRTTI;
class IGSObject;

// The class of that name, through the engine's lookup once it is bound;
// null for a null name or an unknown class.
CRTTI* FindGameClass(const char* className);
// The first live object of that class or one derived from it; null when
// there is none. Objects that delete themselves are found this way rather
// than trusted from a stored pointer.
IGSObject* FindLiveObjectOfClass(const char* className);
