#pragma once
// What the objectives and their maps meet through. The level answers its
// objectives manager (none while the level is being built); the manager
// keeps the maps that show the objectives' locations, registered and
// active, and tells them when a location changes or goes; a location gives
// a map marker what it shows. The manager and the location classes stand
// on these faces; the location maps of the UI are their users.

#include <string>

#include "foundation/Math/MathTypes.h"

class IGSObject;
class ILevel;

// The level's query for its objectives manager.
class IObjectivesManagerLevel {
 public:
  virtual ~IObjectivesManagerLevel() = default;
  virtual IGSObject* GetObjectivesManager() const = 0;
};

// An objective location as a map marker reads it.
class IObjectiveLocation {
 public:
  virtual ~IObjectiveLocation() = default;
  // The replicated "repl_Enabled" and "repl_Accomplished" flags.
  virtual bool IsLocationEnabled() const = 0;
  virtual bool IsLocationAccomplished() const = 0;
  // Orders the markers of a map: higher layers are drawn over lower ones.
  virtual int GetLocationLayer() const = 0;
  // 0 to 34.
  virtual int GetLocationIconType() const = 0;
  virtual vec3 GetLocationPosition() const = 0;
  virtual vec3 GetLocationDirection() const = 0;
  virtual std::string GetLocationDebugName() const = 0;
  // The text key of the marker's label.
  virtual std::string GetLocationTextKey() const = 0;
  // The team and number of the network objective owning the location;
  // -1 when the owner is not a network objective (or has no number).
  virtual int GetNetObjectiveTeam() const = 0;
  virtual int GetNetObjectiveNumber() const = 0;
  // Whether the label carries the objective's number.
  virtual bool ShowsLocationNumber() const = 0;
  // The icon texture listed for the location's icon type, and the suffix
  // the location adds to it for a texture of its own.
  virtual std::string GetIconTypeTexture() const = 0;
  virtual std::string GetIconTextureSuffix() const = 0;
};

// A map the manager keeps up to date.
class ILocationMap {
 public:
  virtual ~ILocationMap() = default;
  virtual void UpdateLocation(IObjectiveLocation* location) = 0;
  virtual void RemoveLocation(IObjectiveLocation* location) = 0;
  virtual void RemoveAllMarkers() = 0;
};

// The manager's side of its maps. Registered maps hear when a location
// goes; active ones also hear every change.
class IObjectivesMapRegistry {
 public:
  virtual ~IObjectivesMapRegistry() = default;
  // Registers the map when it is missing.
  virtual void RegisterMap(ILocationMap* map) = 0;
  // Takes the map off both lists; a registered map loses its markers.
  virtual void UnregisterMap(ILocationMap* map) = 0;
  // Registers the map when missing; a map not yet active becomes active
  // and is told every location the manager knows.
  virtual void ActivateMap(ILocationMap* map) = 0;
  virtual void DeactivateMap(ILocationMap* map) = 0;
};

// The manager of the level the object stands in; null while there is none.
IObjectivesMapRegistry* LevelObjectivesMaps(const IGSObject* object);

// The marker's label: the text key translated, and for a numbered network
// objective ". " and its number counted from 1.
std::wstring LocationDisplayText(const IObjectiveLocation& location);
// The team of a network objective's location; else the side its icon type
// stands for (2 or 1), 0 for none.
int LocationGroup(const IObjectiveLocation& location);
// The location's own icon texture when the level has it loaded, else the
// icon type's.
std::string LocationIconTexture(const IObjectiveLocation& location, const ILevel* level);
