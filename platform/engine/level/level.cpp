/*
 * Builds a level from a parsed level file, answers questions about the objects in it, and takes it
 * down again. BuildLevel makes the level object, then FillLevel walks the file's keywords,
 * creating objects and setting fields; references and parents are held back in LevelLoad until the
 * objects they name exist. Only then do the create callbacks run, in phases over the whole level.
 * Queries read lists cached against the object manager's generation, so they are rebuilt after
 * objects come or go. Unloading deletes by id, newest first, and the level object last.
 */
#include "platform/engine/level/level.h"

#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/model_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/ConfigScriptParser.h"
#include "foundation/Math/MathTypes.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/level/placed_index.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/core/cached_cast.h"

namespace {

constexpr int kLevelClassId = 0x10004;

// Asks for the class record while this unit's statics are set up, so it is built without waiting
// for a first caller; the pointer itself is not needed.
[[maybe_unused]] const CRTTI* const kLevelRecordAtLoad = ILevel::GetNativeClass();

// A reference read from the file but not yet set. The target is kept as a copy of its name, since
// the object may stand further down the file.
struct PendingRef {
  IGSObject* object;
  CRTTIField* field;
  std::string target;
};

// A placed object to attach under another object of the file.
struct PendingParent {
  IControlObject* child;
  std::string parent;
};

// A camera placed relative to an object of the file. A camera hangs in no
// hierarchy: it is put where its parent's frame takes it once, at load.
struct PendingCameraParent {
  IBaseCamera* camera;
  std::string parent;
};

// What one load gathers on its way. The objects are listed in file order: that order gives them
// their file index, and its reverse is the order they are deleted in when the load fails. The
// pointers are borrowed, as the object manager does the deleting.
struct LevelLoad {
  ILevel* level = nullptr;
  std::vector<IGSObject*> objects;
  std::vector<PendingRef> refs;
  std::vector<PendingParent> parents;
  std::vector<PendingCameraParent> cameraParents;
  std::string source;
};

// Returns false whatever it is given, so a caller can log and fail in one return statement.
bool LevelLoadFail(const LevelLoad& load, const std::string& why) {
  CrashLogWarning("[LoadLevel] %s: %s\n", load.source.c_str(), why.c_str());
  return false;
}

// Null when the parameter is not a string. The text belongs to the parse tree, so whatever must
// outlast the tree has to copy it.
const char* LevelParamText(const CWVPARSE_KEYWORD& keyword, int n) {
  const auto* text = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(n));
  return text ? text->ansi.c_str() : nullptr;
}

template <typename T>
bool SetTypedValue(CRTTIField* field, IGSObject* object, const T& value) {
  // The cast demands the field's exact value type: a float offered to an int field is refused, not
  // converted.
  auto* typed = dynamic_cast<CRTTIFieldTyped<T>*>(field);
  if (!typed) return false;
  typed->SetValue(object, value);
  return true;
}

template <typename T>
bool SetIntInRange(CRTTIField* field, IGSObject* object, int64_t value) {
  if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
    return false;
  }
  return SetTypedValue<T>(field, object, static_cast<T>(value));
}

bool SetIntField(CRTTIField* field, IGSObject* object, int32_t value) {
  switch (field->GetKind()) {
    case ERTTIFieldKind::Int:
      return SetTypedValue<int>(field, object, value);
    case ERTTIFieldKind::Char:
      return SetIntInRange<char>(field, object, value);
    case ERTTIFieldKind::UChar:
      // A value that does not fit is refused and not cut down: 300 is above 255, so the load stops
      // where a plain cast would have stored 44.
      return SetIntInRange<unsigned char>(field, object, value);
    case ERTTIFieldKind::UInt:
      // The sign is tested before the cast, which would turn -1 into the largest unsigned value.
      return value >= 0 && SetTypedValue<unsigned int>(field, object, static_cast<unsigned int>(value));
    case ERTTIFieldKind::UInt64:
      return value >= 0 && SetTypedValue<uint64_t>(field, object, static_cast<uint64_t>(value));
    case ERTTIFieldKind::Enum: {
      const auto* names = dynamic_cast<const CEnumInfo*>(field);
      // A number is taken for an enum only when one of its names has that value, so a file cannot
      // put the field in a state the enum does not list.
      return names && names->FindName(value) && SetTypedValue<int>(field, object, value);
    }
    default:
      return false;
  }
}

bool SetEnumByName(CRTTIField* field, IGSObject* object, const char* name) {
  const auto* names = dynamic_cast<const CEnumInfo*>(field);
  int value = 0;
  return names && name && names->FindValue(name, value) && SetTypedValue<int>(field, object, value);
}

// One field keyword inside an object block; refs wait until every object stands.
bool ApplyFieldKeyword(LevelLoad& load, IGSObject* object, const CWVPARSE_KEYWORD& keyword) {
  // Parameter 0 names the field and parameter 1 holds its value. The keyword says which type the
  // file means, and the field must agree; an unknown field, a mismatch or an unknown keyword each
  // ends the load with one log line.
  const char* fieldName = LevelParamText(keyword, 0);
  CRTTIField* field = fieldName ? object->GetRTTI()->FindField(fieldName) : nullptr;
  const std::string what = std::string(keyword.name) + " " + (fieldName ? fieldName : "?") + " of " + object->GetName();
  if (!field) return LevelLoadFail(load, "unknown field in " + what);
  const CWVPARSE_PARAM* value = keyword.Param(1);
  bool ok = false;
  if (std::strcmp(keyword.name, "float") == 0) {
    const auto* number = dynamic_cast<const CWVPARSE_FLOAT*>(value);
    ok = number && field->GetKind() == ERTTIFieldKind::Float && SetTypedValue<float>(field, object, number->value);
  } else if (std::strcmp(keyword.name, "int") == 0) {
    const auto* number = dynamic_cast<const CWVPARSE_INT*>(value);
    ok = number && SetIntField(field, object, number->value);
  } else if (std::strcmp(keyword.name, "bool") == 0) {
    const auto* number = dynamic_cast<const CWVPARSE_INT*>(value);
    // Just 0 and 1 are taken; a 2 is treated as a mistake in the file and not as true.
    ok = number && (number->value == 0 || number->value == 1) && field->GetKind() == ERTTIFieldKind::Bool &&
         SetTypedValue<bool>(field, object, number->value == 1);
  } else if (std::strcmp(keyword.name, "text") == 0) {
    auto* textField = dynamic_cast<CRTTIFieldStringNativeScript*>(field);
    const char* text = LevelParamText(keyword, 1);
    ok = textField && text;
    if (ok) textField->SetText(object, text);
  } else if (std::strcmp(keyword.name, "vec3") == 0) {
    const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(value);
    ok = v && SetTypedValue<vec3>(field, object, vec3(v->value[0], v->value[1], v->value[2]));
  } else if (std::strcmp(keyword.name, "vec4") == 0) {
    const auto* v = dynamic_cast<const CWVPARSE_VEC4*>(value);
    ok = v && SetTypedValue<vec4>(field, object, vec4(v->value[0], v->value[1], v->value[2], v->value[3]));
  } else if (std::strcmp(keyword.name, "enum") == 0) {
    ok = SetEnumByName(field, object, LevelParamText(keyword, 1));
  } else if (std::strcmp(keyword.name, "ref") == 0) {
    const char* target = LevelParamText(keyword, 1);
    // The field's kind can be judged now, but whether the target suits it is left to ResolveRefs.
    // An empty name passes here, as it has a meaning of its own there.
    ok = target && (field->GetKind() == ERTTIFieldKind::Ptr || field->GetKind() == ERTTIFieldKind::PtrContainer);
    if (ok) load.refs.push_back(PendingRef{object, field, target});
  } else {
    return LevelLoadFail(load, std::string("unknown keyword ") + keyword.name);
  }
  return ok || LevelLoadFail(load, "bad value for " + what);
}

// "position" and "parent" place an object of the engine's placed-object
// kind; false when the keyword is neither.
// Objects shrunk or grown beyond these have boxes the physics cannot use.
constexpr float kMinPlacementScale = 1e-3f;
constexpr float kMaxPlacementScale = 1000.0f;

bool PlacementScaleUsable(float value) {
  // The size is tested without its sign, so -2 is usable while 0 and 0.0005 are not. NaN fails
  // both comparisons and is refused too.
  return std::fabs(value) >= kMinPlacementScale && std::fabs(value) <= kMaxPlacementScale;
}

bool PlacementValueUsable(const vec3& value, bool scale) {
  // Scales must pass the world's range test as well, before their own tighter limits are looked
  // at.
  if (!engine::IsWorldVector(value)) return false;
  return !scale || (PlacementScaleUsable(value.x) && PlacementScaleUsable(value.y) && PlacementScaleUsable(value.z));
}

// A camera takes a position, a direction it looks from (its forward, which
// points from what it looks at towards it, tilted as the file gives it) and
// a parent; it has no scale.
bool ApplyCameraPlacement(LevelLoad& load, IBaseCamera& camera, const CWVPARSE_KEYWORD& keyword,
                          const std::string& what) {
  if (std::strcmp(keyword.name, "parent") == 0) {
    const char* parent = LevelParamText(keyword, 0);
    // The parent may not exist yet and its place may still change, so the camera is moved under it
    // in AttachParents, after the objects have been attached.
    if (parent) load.cameraParents.push_back(PendingCameraParent{&camera, parent});
    return parent || LevelLoadFail(load, "bad value for " + what);
  }
  if (std::strcmp(keyword.name, "scale") == 0) return LevelLoadFail(load, what + ": a camera has no scale");
  const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(keyword.Param(0));
  if (!v) return LevelLoadFail(load, "bad value for " + what);
  const vec3 value(v->value[0], v->value[1], v->value[2]);
  if (!engine::IsWorldVector(value)) return LevelLoadFail(load, "value out of the world's range for " + what);
  if (std::strcmp(keyword.name, "position") == 0) {
    camera.SetPosition(value);
    return true;
  }
  // What is left here is "forward", as the caller passes on four keywords and the other three have
  // returned. A vector this short gives no direction to turn to.
  if (value.Length() < 1e-3f) return LevelLoadFail(load, "bad value for " + what);
  // The camera's present position is handed back in, so that turning it does not move it.
  camera.FromForwardUpPos(value, vec3(0, 1, 0), camera.GetPosition());
  return true;
}

bool ApplyPlacementKeyword(LevelLoad& load, IGSObject* object, const CWVPARSE_KEYWORD& keyword, bool& ok) {
  // Two answers come back: the return value says whether the keyword was a placement one, and ok
  // whether it could be applied. False sends the keyword on to ApplyFieldKeyword; true with ok
  // false ends the load.
  const bool position = std::strcmp(keyword.name, "position") == 0;
  const bool scale = std::strcmp(keyword.name, "scale") == 0;
  const bool forward = std::strcmp(keyword.name, "forward") == 0;
  if (!position && !scale && !forward && std::strcmp(keyword.name, "parent") != 0) return false;
  auto* placed = dynamic_cast<IControlObject*>(object);
  const std::string what = std::string(keyword.name) + " of " + object->GetName();
  ok = false;
  if (!placed) {
    if (auto* camera = dynamic_cast<IBaseCamera*>(object)) {
      ok = ApplyCameraPlacement(load, *camera, keyword, what);
      return true;
    }
    LevelLoadFail(load, what + ": not a placed object");
    return true;
  }
  if (position || scale || forward) {
    const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(keyword.Param(0));
    // The comma drops the false of LevelLoadFail and returns true: the keyword was recognised, and
    // ok, still false, reports the failure.
    if (!v) return LevelLoadFail(load, "bad value for " + what), true;
    const vec3 value(v->value[0], v->value[1], v->value[2]);
    if (!PlacementValueUsable(value, scale)) return LevelLoadFail(load, "value out of the world's range for " + what), true;
    if (position) placed->SetLocalPosition(value);
    if (scale) placed->SetLocalScale(value);
    // Placed objects stand upright; the forward direction turns them about y.
    if (forward) placed->FromUpForwardPos(vec3(0, 1, 0), value, placed->GetLocalPosition());
    ok = true;
    return true;
  }
  const char* parent = LevelParamText(keyword, 0);
  // Held back with the child; the position set above is then read as relative to this parent.
  if (parent) load.parents.push_back(PendingParent{placed, parent});
  ok = parent || LevelLoadFail(load, "bad value for " + what);
  return true;
}

bool CreateLevelObject(LevelLoad& load, const CWVPARSE_KEYWORD& keyword) {
  const char* className = LevelParamText(keyword, 0);
  const char* name = LevelParamText(keyword, 1);
  CRTTI* record = className ? engine::rtti::FindClassByName(className) : nullptr;
  // The process has one game and the engine made it; a second one built from
  // a level file would take over every pointer the running game set up.
  if (record && record->FromClass(IGame::GetNativeClass())) {
    return LevelLoadFail(load, std::string("class ") + className + " is a game and cannot be placed in a level");
  }
  IGSObject* object = record ? engine::ObjectManager().Instantiate(record, name) : nullptr;
  if (!object) return LevelLoadFail(load, std::string("cannot create class ") + (className ? className : "?"));
  // Listed before its fields are read, so that a bad field further on still leaves the object
  // where BuildLevel finds it for deletion.
  load.objects.push_back(object);
  // The level is set before activation and before the first field, so both already find the object
  // in its level.
  object->SetLevel(load.level);
  object->SetGSOFlags(kGSOFlagLevelLoad);
  // Placed objects stand in the level from the start; one that does not want
  // to be seen deactivates itself while it is created.
  object->ActivateOnModule();
  for (const CWVPARSE_KEYWORD* field = keyword.child; field; field = field->next) {
    bool placed = false;
    if (ApplyPlacementKeyword(load, object, *field, placed)) {
      // The keyword was a placement one but failed, and the reason has been logged.
      if (!placed) return false;
      continue;
    }
    if (!ApplyFieldKeyword(load, object, *field)) return false;
  }
  return true;
}

// The level's objects by name, the first of a name winning as in
// GetObjectByName: looking each reference up in the whole level made the
// load quadratic in its object count.
using LevelNames = std::unordered_map<std::string, IGSObject*>;
LevelNames IndexLevelNames(const ILevel& level) {
  LevelNames names;
  // The list leaves out the level itself, so a ref or parent cannot name the level object through
  // this index.
  for (IGSObject* object : level.GetObjects()) names.try_emplace(object->GetName(), object);
  return names;
}

IGSObject* FindNamed(const LevelNames& names, const std::string& name) {
  const auto it = names.find(name);
  return it == names.end() ? nullptr : it->second;
}

bool ResolveRefs(LevelLoad& load, const LevelNames& names) {
  for (const PendingRef& ref : load.refs) {
    // An empty name stands for an empty entry (a hole in a list, a cleared reference).
    if (ref.target.empty()) {
      // A single reference is set to null, while a container gets a null entry that keeps its
      // place: for the names A, "" and C, C still stands at index 2.
      if (auto* single = dynamic_cast<CRTTIFieldPtr*>(ref.field)) single->SetObject(ref.object, nullptr);
      if (auto* container = dynamic_cast<CRTTIFieldPtrContainer*>(ref.field)) container->Append(ref.object, nullptr);
      continue;
    }
    IGSObject* target = FindNamed(names, ref.target);
    // A name that matches nothing ends the load, unlike an object of the wrong kind, which costs a
    // warning and leaves null.
    if (!target) return LevelLoadFail(load, "unresolved ref " + ref.target + " of " + ref.object->GetName());
    // An object of the wrong kind leaves the reference empty, as the field's
    // type conversion would: the level still loads, one line says what was dropped.
    bool accepted = false;
    if (auto* single = dynamic_cast<CRTTIFieldPtr*>(ref.field)) {
      accepted = single->Accepts(target);
      single->SetObject(ref.object, accepted ? target : nullptr);
    } else if (auto* container = dynamic_cast<CRTTIFieldPtrContainer*>(ref.field)) {
      accepted = container->Accepts(target);
      // The null is appended for a refused target too, so the entries after it keep the indices
      // the file gave them.
      container->Append(ref.object, accepted ? target : nullptr);
    }
    if (!accepted) {
      CrashLogWarning("[LoadLevel] %s: %s.%s names %s, which is not of the field's kind; it holds null\n",
                      load.source.c_str(), ref.object->GetName(), ref.field->GetName(), ref.target.c_str());
    }
  }
  return true;
}

// Parents are attached in file order once every object stands, so a parent
// may come after its child; the child's file position is then relative to it.
bool AttachParents(LevelLoad& load, const LevelNames& names) {
  for (const PendingParent& pending : load.parents) {
    // A missing name and an object that cannot be placed both come out as null here, and both end
    // the load.
    auto* parent = dynamic_cast<IControlObject*>(FindNamed(names, pending.parent));
    if (!parent || !parent->AttachChildAt(pending.child, nullptr, false)) {
      return LevelLoadFail(load, "cannot attach to parent " + pending.parent);
    }
  }
  for (const PendingCameraParent& pending : load.cameraParents) {
    auto* parent = dynamic_cast<IControlObject*>(FindNamed(names, pending.parent));
    if (!parent) return LevelLoadFail(load, "cannot place camera under " + pending.parent);
    // The matrix read from the file is taken as relative to the parent and carried into the world.
    // Under an unturned, unscaled parent at (10, 0, 0), a camera at (2, 0, 0) ends up at (12, 0,
    // 0). This runs after the loop above so that the parent's world matrix already includes its
    // own parents.
    mtx43 world = pending.camera->GetMatrix();
    world *= parent->GetWorldMatrix();
    pending.camera->SetMatrix(world);
  }
  return true;
}

bool FillLevel(LevelLoad& load, const CWVPARSE_KEYWORD* root) {
  // Keywords take effect in file order, and the first that fails ends the load; the objects made
  // so far are left for BuildLevel to delete.
  for (const CWVPARSE_KEYWORD* keyword = root; keyword; keyword = keyword->next) {
    // The module's class was taken before the level object was made; the
    // keyword's block holds the module's own field values.
    if (std::strcmp(keyword->name, "module") == 0) {
      for (const CWVPARSE_KEYWORD* field = keyword->child; field; field = field->next) {
        // The level object stands in for the module here, so its block takes field keywords but no
        // placement ones.
        if (!ApplyFieldKeyword(load, load.level, *field)) return false;
      }
      continue;
    }
    if (std::strcmp(keyword->name, "movie") == 0) {
      if (!load.level->ReadMovieKeyword(*keyword, load.source)) return false;
      continue;
    }
    if (std::strcmp(keyword->name, "uifont") == 0) {
      if (!load.level->ReadUIFontKeyword(*keyword, load.source)) return false;
      continue;
    }
    if (std::strcmp(keyword->name, "object") != 0) {
      // Whatever is not named above is offered to the level, whose refusal ends the load.
      if (!load.level->ReadWorldKeyword(*keyword, load.source)) return false;
      continue;
    }
    if (!CreateLevelObject(load, *keyword)) return false;
  }
  // Indexed once the walk is over, so that references may point forwards in the file. Making more
  // objects between here and the two calls below would leave them out of the index.
  const LevelNames names = IndexLevelNames(*load.level);
  return ResolveRefs(load, names) && AttachParents(load, names);
}

// The class a level file names for its module; null when it names none.
const char* ModuleClassOf(const CWVPARSE_KEYWORD* root) {
  for (const CWVPARSE_KEYWORD* keyword = root; keyword; keyword = keyword->next) {
    // The first "module" keyword decides; later ones are not looked at for the class. The name
    // returned points into the parse tree.
    if (std::strcmp(keyword->name, "module") == 0) return LevelParamText(*keyword, 0);
  }
  return nullptr;
}

std::string& LastLoadedLevelFile() {
  static std::string file;
  return file;
}

ILevel* BuildLevel(const char* levelClassName, CWVParse& parser, const char* source) {
  LevelLoad load;
  load.source = source ? source : "";
  bool error = false;
  // The tree must live until the end of this function: levelClassName may point into it and is
  // still read for the host call log.
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  parser.ReleaseText();
  if (error) {
    LevelLoadFail(load, "cannot parse");
    return nullptr;
  }
  if (!levelClassName) levelClassName = ModuleClassOf(root.get());
  CRTTI* record = levelClassName ? engine::rtti::FindClassByName(levelClassName) : nullptr;
  // An unknown class, or one that is not a level, is turned away before anything is made, so there
  // is nothing to undo.
  if (!record || !record->FromClass(ILevel::GetNativeClass())) {
    LevelLoadFail(load, std::string("no level class ") + (levelClassName ? levelClassName : "(null)"));
    return nullptr;
  }
  IGSObject* created = engine::ObjectManager().Instantiate(record, levelClassName);
  load.level = dynamic_cast<ILevel*>(created);
  if (!load.level || !FillLevel(load, root.get())) {
    // Undone in reverse, so later objects go before the earlier ones, and the level goes after
    // them all.
    for (auto it = load.objects.rbegin(); it != load.objects.rend(); ++it) engine::ObjectManager().DeleteObject(*it);
    engine::ObjectManager().DeleteObject(created);
    return nullptr;
  }
  load.level->SetLevelFileName(source);
  // A level that does not start a run leaves the last loaded file and the physics world as they
  // were, so it can be loaded beside the one being played.
  if (load.level->StartsRun()) {
    LastLoadedLevelFile() = load.source;
    engine::PhysicsWorld().BeginLevel(load.level->GetGravity());
  }
  engine::HostCallLog().Add(std::string("LoadLevel ") + levelClassName + " " + load.source);
  // The level's own callback comes before those of its objects, and they find it already created.
  load.level->RunCreateCallback();
  // Numbered from 0 before the objects' callbacks run. Objects made in code keep a negative index,
  // which is how the loop near the end tells them apart.
  for (size_t i = 0; i < load.objects.size(); ++i) load.objects[i]->SetLevelFileIndex(static_cast<int>(i));
  int netIndex = 0;
  for (IGSObject* object : load.objects) {
    const CRTTI* record = object->GetRTTI();
    // The net index counts network classes alone: if the first and third of three objects carry
    // the flag, they get 0 and 1, not 0 and 2. The order follows the file, so the same file gives
    // the same numbers.
    if (record && (record->GetFlags() & CNetSession::kLevelNetClassFlag) != 0) {
      engine::Network().RegisterLevelNetObject(object, netIndex++);
    }
  }
  // What a film carries is on a film from its creation: it saves where it stands.
  for (const std::string& name : load.level->CarriedMovieModels()) {
    if (auto* model = dynamic_cast<IModelObject*>(load.level->GetObjectByName(name.c_str()))) model->SetOnSomeMovie(true);
  }
  // Each pass finishes for the whole list before the next begins. OnPostCreate can therefore count
  // on every file object having had its create callback, and activation is completed after the
  // level's own OnPostCreate.
  for (IGSObject* object : load.objects) object->RunCreateCallback();
  for (IGSObject* object : load.objects) object->OnPostCreate();
  load.level->OnPostCreate();
  for (IGSObject* object : load.objects) object->FinishActivationSetup(true);
  engine::PrecacheLevel(*load.level);
  // Ids ascend in the order objects are made; a level loaded again makes the
  // same objects in the same order, which is how a save finds them again.
  int made = 0;
  for (IGSObject* object : load.level->GetObjects()) {
    if (object->GetLevelFileIndex() < 0) object->SetLevelMadeIndex(made++);
  }
  if (load.level->StartsRun()) CrashLogStage("Level %s loaded\n", load.source.c_str());
  return load.level;
}

}  // namespace

const std::string& engine::GetLastLoadedLevelFile() { return LastLoadedLevelFile(); }

CRTTI* ILevel::GetNativeClass() {
  // Built once, at the first call; later calls return the same address, which can serve to
  // identify the class, as in the key of objectsOfClass_.
  static CRTTI record("ILevel", kLevelClassId, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr, false, true,
                      static_cast<int>(sizeof(ILevel)));
  return &record;
}

CRTTI* ILevel::GetRTTI() const { return GetNativeClass(); }

const std::vector<IGSObject*>& ILevel::ObjectsNow() const {
  // One is added so that a list stamped 0 never matches a real generation and counts as not yet
  // built.
  const uint64_t generation = engine::ObjectManager().GetGeneration() + 1;
  if (objectsNow_.generation == generation) return objectsNow_.objects;
  objectsNow_.objects.clear();
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    // The level is kept out of its own list even if it is set as its own level; otherwise
    // UnloadLevel would meet it among its objects.
    if (object->GetLevel() == this && object != this) objectsNow_.objects.push_back(object);
  }
  objectsNow_.generation = generation;
  return objectsNow_.objects;
}

const std::vector<IGSObject*>& ILevel::ObjectsOfClassNow(const CRTTI* record) const {
  // A null class gives this shared empty list, so the function has something to refer to and
  // callers need no test.
  static const std::vector<IGSObject*> kNone;
  if (!record) return kNone;
  const uint64_t generation = engine::ObjectManager().GetGeneration() + 1;
  // The reference stays good while the list is filled, as ObjectsNow adds nothing to this map.
  SObjectList& list = objectsOfClass_[record];
  if (list.generation == generation) return list.objects;
  list.objects.clear();
  for (IGSObject* object : ObjectsNow()) {
    // Classes derived from the record count, and so do those that have it as an interface.
    if (object->GetRTTI()->FromClassOrInterface(record)) list.objects.push_back(object);
  }
  list.generation = generation;
  return list.objects;
}

// The reference is to the cache itself: a call made after objects have come or gone clears and
// refills it. A caller that may cause this while walking the list must take a copy first.
const std::vector<IControlObject*>& ILevel::ControlObjectsNow() const {
  const uint64_t generation = engine::ObjectManager().GetGeneration() + 1;
  if (controlObjectsGeneration_ == generation) return controlObjectsNow_;
  controlObjectsNow_.clear();
  for (IGSObject* object : ObjectsNow()) {
    if (auto* control = dynamic_cast<IControlObject*>(object)) controlObjectsNow_.push_back(control);
  }
  controlObjectsGeneration_ = generation;
  return controlObjectsNow_;
}

// Hands out a copy, so the caller's list does not change under it while objects come and go. The
// pointers in it can still go stale; UnloadLevel keeps ids for that reason.
std::vector<IGSObject*> ILevel::GetObjects() const { return ObjectsNow(); }

std::vector<IGSObject*> ILevel::GetObjectsOfClass(const CRTTI* record) const { return ObjectsOfClassNow(record); }

std::vector<IGSObject*> ILevel::FindObjectsInExtents(const CRTTI* record, const vec3& minimum,
                                                     const vec3& maximum) const {
  std::vector<IGSObject*> found;
  // The index answers if it can; when it declines, the walk below tests the level's objects of the
  // class one by one.
  if (engine::PlacedIndex().FindInExtents(*this, record, minimum, maximum, found)) return found;
  for (IGSObject* object : ObjectsOfClassNow(record)) {
    const auto* placed = engine::CachedCast<const IControlObject>(object);
    if (!placed) continue;
    const vec3 at = placed->GetWorldPosition();
    // The bounds are inclusive, and it is the object's world position that is tested, not its
    // extent: a large object whose position lies just outside is not found.
    if (at.x >= minimum.x && at.x <= maximum.x && at.y >= minimum.y && at.y <= maximum.y && at.z >= minimum.z &&
        at.z <= maximum.z) {
      found.push_back(object);
    }
  }
  return found;
}

std::vector<IGSObject*> ILevel::FindObjectsInRadius(const CRTTI* record, const vec3& center, float radius) const {
  std::vector<IGSObject*> found;
  if (engine::PlacedIndex().FindInRadius(*this, record, center, radius, found)) return found;
  for (IGSObject* object : ObjectsOfClassNow(record)) {
    const auto* placed = engine::CachedCast<const IControlObject>(object);
    // The distance is inclusive as well, and objects that cannot be placed are passed over.
    if (placed && (placed->GetWorldPosition() - center).Length() <= radius) found.push_back(object);
  }
  return found;
}

int ILevel::CreatePointForceGenerator(const vec3& position, float radius, float strength, float lifetime,
                                      int flags) {
  (void)flags;
  // Written as negated comparisons so that NaN is refused along with zero and negative values. A
  // negative strength is let through and pulls towards the point.
  if (!(radius > 0.0f) || !(lifetime > 0.0f) || strength == 0.0f) return 0;
  int reached = 0;
  // A copy: a pushed body may make or drop objects.
  const std::vector<IControlObject*> controls = ControlObjectsNow();
  for (IControlObject* control : controls) {
    // Tested first because OdePhysicsBind would otherwise create a bind for an object that has
    // none.
    if (!control->HasPhysicsBind()) continue;
    IOdePhysicsBind* bind = control->OdePhysicsBind();
    if (!bind->IsEnabled() || !bind->HasBody(0)) continue;
    // The source stands at the point: it is not pushed off itself.
    if ((control->GetWorldPosition() - position).Length() < 1.0f) continue;
    const vec3 away = bind->GetBodyPosition(0) - position;
    const float distance = away.Length();
    // Besides the range, this keeps the division by distance below away from zero.
    if (distance < 1.0f || distance > radius) continue;
    // A negative mass would turn the push round; as 0 it gives no force, though the object still
    // counts as reached.
    const float mass = std::max(0.0f, bind->GetBodyMass(0));
    // The push fades evenly from the point to the rim. With radius 20 and distance 5 the share is
    // 0.75; strength 2 and mass 10 then give 2 * 100 * 10 * 0.75 = 1500, and dividing by distance
    // makes "away" a pure direction. As mass is a factor, light and heavy bodies gain the same
    // speed.
    const float share = 1.0f - distance / radius;
    control->TakeGeneratedForce(away * (strength * 100.0f * mass * share / distance), lifetime);
    ++reached;
  }
  return reached;
}

IGSObject* ILevel::GetObjectByID(int id) const {
  IGSObject* object = engine::ObjectManager().FindObjectByID(id);
  // The manager knows objects of other levels too, so the owner is checked. The level itself is
  // accepted here, though its object lists leave it out.
  return object && (object == this || object->GetLevel() == this) ? object : nullptr;
}

IGSObject* ILevel::GetObjectByName(const char* name) const {
  if (!name) return nullptr;
  // The first match in the list's order wins when names repeat. The list is copied and compared
  // name by name at each call, which is why the loader uses an index instead.
  for (IGSObject* object : GetObjects()) {
    if (std::strcmp(object->GetName(), name) == 0) return object;
  }
  return nullptr;
}

std::vector<IGSObject*> ILevel::GetMovieModelObjects(const char* movie) const {
  std::vector<IGSObject*> models;
  const SMovieDescription* description = FindMovieDescription(movie);
  if (!description) return models;
  for (const std::string& name : description->models) {
    // Names with no object in the level are skipped, so the result can be shorter than the movie's
    // list and its indices need not match.
    if (IGSObject* object = GetObjectByName(name.c_str())) models.push_back(object);
  }
  return models;
}

namespace engine {

// With a null class name the file's own "module" keyword chooses the class; a name given here
// takes precedence over it.
ILevel* LoadLevel(const char* levelClassName, const char* path) {
  if (!path || !*path) return nullptr;
  CWVParse parser(path);
  return BuildLevel(levelClassName, parser, path);
}

ILevel* LoadLevelFromText(const char* levelClassName, const wchar_t* text, size_t count, const char* sourceName) {
  if (!text) return nullptr;
  // The source name stands in for a path in log lines and as the level's file name.
  CWVParse parser(text, count, sourceName);
  return BuildLevel(levelClassName, parser, sourceName);
}

ILevel* LoadModule(const char* path) {
  if (!path || !*path) return nullptr;
  CWVParse parser(path);
  // The null class name leaves the choice of class to the file.
  return BuildLevel(nullptr, parser, path);
}

void UnloadLevel(ILevel* level) {
  if (!level) return;
  // Marked before the first deletion, so that objects asking IsLevelShutdown as they go can tell a
  // level's end from an ordinary removal.
  level->MarkShuttingDown();
  // Deleting one object may delete others (its parts, its load) or make new
  // ones in the level (a crate breaking open): objects are taken by id, so a
  // deleted one is never touched again, and the level is looked at again
  // until none of its own is left. A level whose objects kept making more
  // would otherwise never go; after the last round the rest is left behind.
  constexpr int kUnloadRounds = 16;
  CObjectManager& manager = ObjectManager();
  // Kept aside because the level may be gone by the time it is needed, when it could no longer be
  // asked.
  const int levelId = level->GetID();
  for (int round = 0; round < kUnloadRounds; ++round) {
    // An object may take its level along as it goes.
    if (manager.FindObjectByID(levelId) != level) return;
    std::vector<int> ids;
    for (IGSObject* object : level->GetObjects()) {
      // Objects the manager does not own are not its to delete. Leaving them out also lets the
      // rounds end when they are all that remains.
      if (manager.IsOwned(object)) ids.push_back(object->GetID());
    }
    if (ids.empty()) break;
    // Backwards through the list, so the objects made last go first, as in a failed load.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      IGSObject* object = manager.FindObjectByID(*it);
      // Looked up afresh, since an earlier deletion may have taken this one along; one that has
      // moved to another level in the meantime is spared.
      if (object && object->GetLevel() == level) manager.DeleteObject(object);
    }
  }
  ForgetSceneRenderScript(level);
  // Checked once more, as the last round's deletions may have taken the level with them.
  if (manager.FindObjectByID(levelId) == level) manager.DeleteObject(level);
}

}  // namespace engine

IFXManager* ILevel::GetFXManager() const { return &engine::FXManager(); }

bool IGSObject::IsLevelShutdown() const {
  const ILevel* level = GetLevel();
  // An object in no level is not in a shutdown.
  return level && level->IsShuttingDown();
}

// Ids are counted by the object manager, not by the level, so the value is shared by all levels
// and setting it below affects them all.
int ILevel::GetNextIDValue() const { return engine::ObjectManager().GetNextIDValue(); }

void ILevel::SetVisibiltyParams(IModelObject* model) const {
  if (model) model->SetVisibilityRange(objectsVisibilityRange_);
}

void ILevel::SetNextIDValue(int value) { engine::ObjectManager().SetNextIDValue(value); }
