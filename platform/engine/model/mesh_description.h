#pragma once
// Mesh descriptions: what the headless engine knows of a model's mesh. We
// draw nothing, so a mesh is only its extents, its face count, whether an
// artist gave it a collision hull, and its named elements with their boxes.
// A description is a configuration script of our own, found next to where
// the mesh would be: "Crate.msh" is described by "<mesh folder>/Crate.mdesc".
//
//   !extents(v3, v3)           min, max corner of the whole mesh (mesh space)
//   !faces(i)                  face count (0 when absent)
//   !hull(i)                   1 when a collision hull is defined (0 when absent)
//   !surface(i)                surface material of the whole mesh, 0..255
//                              (absent: the object's own)
//   !materials(s)              the render materials of the mesh's slots, in
//                              slot order, separated by ";" (absent: none)
//   !element(s, v3, v3, v3)    name, box min, box max, pivot; in file order,
//                              which gives the element indices
//   extents([-1, 0, -1], [1, 2, 1])
//   faces(1200)
//   hull(1)
//   element("root", [-1, 0, -1], [1, 1, 1], [0, 0, 0])
//   !skin(s)                   a skin the mesh can wear (besides "default")
//   !preset(s, s, v4, v4, v4)  a colour preset of a skin: skin, preset name,
//                              then the colours of mesh attributes 0, 2 and 3
//   !bone(s, i)                the skeleton bone id of a named element
//   !anim(s, f, i)             animation: name, length in seconds, 1 loops;
//   !event(s, f)               its events: name, time from its start
//   !key(s, f, v3)             a key of a bone's track: bone name, time from
//                              the start, the bone's position in the clip's
//                              own frame (helpers that carry the motion); a
//                              file that declares !key(s, f, v3, f) may give
//                              each key a heading too, in degrees about the
//                              up axis (0 faces +z), for clips that turn
//   anim("walk", 1.0, 1) {
//     event("step", 0.25)
//     key("OffsetHelper", 0.0, [0, 0, 0])
//     key("OffsetHelper", 1.0, [0, 0, 120])
//   }
//
// Without extents the mesh spans the union of its element boxes. A file that
// does not parse, an unknown keyword, a min above its max, an element without
// a name or two elements of one name fail the load.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

struct SMeshElement {
  std::string name;
  vec3 boxMin;
  vec3 boxMax;
  vec3 pivot;
  // The element this one hangs on ("parent" lines of the description); -1
  // for a top element.
  int parent = -1;
};

struct SMeshAnimEvent {
  std::string name;
  float time = 0.0f;
};

struct SMeshBoneKey {
  float time = 0.0f;
  vec3 position;
  float yawDegrees = 0.0f;
};

struct SMeshAnimation {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<SMeshAnimEvent> events;  // by time
  std::map<std::string, std::vector<SMeshBoneKey>> boneKeys;  // by bone name, each by time
};

struct SMeshColorPreset {
  std::string skin;
  std::string name;
  vec4 attributes[3];  // mesh attributes 0, 2 and 3
};

struct SMeshDescription {
  vec3 extentsMin;
  vec3 extentsMax;
  int faces = 0;
  bool hasHull = false;
  // The surface material traces report on the mesh (`surface(i)`); -1 leaves
  // the object's own.
  int surface = -1;
  std::vector<SMeshElement> elements;
  std::vector<std::string> skins;
  std::vector<SMeshColorPreset> presets;
  std::map<std::string, int> bones;  // element name -> bone id
  std::vector<SMeshAnimation> animations;
  // Render materials by slot, as the artist named them.
  std::vector<std::string> materials;
};

namespace engine {

// Parses one description; false (and `out` unchanged) on any fault, with a
// crash-log line naming the file.
bool LoadMeshDescription(const char* path, SMeshDescription& out);
bool LoadMeshDescriptionFromText(const wchar_t* text, size_t count, const char* sourceName, SMeshDescription& out);

// Loaded descriptions by mesh name, so models sharing a mesh read it once.
class CMeshLibrary {
 public:
  void SetMeshFolder(const char* folder) { folder_ = folder ? folder : ""; }
  const std::string& GetMeshFolder() const { return folder_; }
  // The description file of a mesh name: its extension becomes ".mdesc".
  std::string DescriptionPath(const char* meshName) const;
  // Null when the mesh has no readable description (not retried until Reset).
  const SMeshDescription* Find(const char* meshName);
  void Reset();

 private:
  std::string folder_ = "Data/Meshes";
  std::map<std::string, std::unique_ptr<SMeshDescription>> meshes_;
};

CMeshLibrary& MeshLibrary();

}  // namespace engine

#pragma GCC visibility pop
