/*
 * Turns mesh description scripts into SMeshDescription objects and keeps them by mesh name.
 * CMeshLibrary::Find works out a path and calls LoadMeshDescription, which passes the text through
 * LoadMeshDescriptionFromText to ParseMeshDescription; ReadMeshKeywords then hands the keywords
 * one by one to their readers. A single bad or unknown keyword refuses the whole description with
 * a log line. The result is built aside and moved to the caller only when complete.
 */
#include "platform/engine/model/mesh_description.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptFileSource.h"
#include "platform/engine/core/world_limits.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// Answers false so that a caller can log and fail in one return statement.
bool MeshDescFail(const char* source, const std::string& why) {
  CrashLogWarning("[LoadMeshDescription] %s: %s\n", source ? source : "", why.c_str());
  return false;
}

// `out` is written before the world check, so after false it may hold the refused vector; callers
// drop the whole description then.
bool MeshDescVec3(const CWVPARSE_KEYWORD& keyword, int n, vec3& out) {
  const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(keyword.Param(n));
  if (!v) return false;
  out = vec3(v->value[0], v->value[1], v->value[2]);
  return engine::IsWorldVector(out);
}

// Parameters are the skin, the preset name and three four-part colours at positions 2 to 4. The
// skin is not looked up in mesh.skins, so a preset may stand before its skin line.
bool ReadMeshPreset(const CWVPARSE_KEYWORD& keyword, SMeshDescription& mesh) {
  const auto* skin = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(1));
  if (!skin || skin->ansi.empty() || !name || name->ansi.empty()) return false;
  SMeshColorPreset preset{skin->ansi, name->ansi, {}};
  for (int i = 0; i < 3; ++i) {
    const auto* colour = dynamic_cast<const CWVPARSE_VEC4*>(keyword.Param(2 + i));
    if (!colour) return false;
    preset.attributes[i] = vec4(colour->value[0], colour->value[1], colour->value[2], colour->value[3]);
  }
  mesh.presets.push_back(std::move(preset));
  return true;
}

// Checks only that the first parameter is an integer; the range is the caller's matter.
bool MeshDescInt(const CWVPARSE_KEYWORD& keyword, int& out) {
  const auto* v = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(0));
  if (!v) return false;
  out = v->value;
  return true;
}

// Equal corners pass, so a flat box is allowed. A NaN in any corner makes a comparison false and
// the box is refused.
bool MeshBoxOrdered(const vec3& lo, const vec3& hi) { return lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z; }

// Names already read, lower-cased: a description may list many thousands of
// elements, and comparing each with all before it made the read quadratic.
struct SMeshNamesSeen {
  std::unordered_set<std::string> elements;
  std::unordered_set<std::string> animations;
};

std::string MeshNameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Scans the elements, ignoring letter case. The first match is the only one, since ReadMeshElement
// refuses a name that differs only in case.
int MeshElementIndex(const SMeshDescription& mesh, const std::string& name) {
  const std::string key = MeshNameKey(name);
  for (size_t i = 0; i < mesh.elements.size(); ++i)
    if (MeshNameKey(mesh.elements[i].name) == key) return static_cast<int>(i);
  return -1;
}

// parent(child, parent): both elements named before; a parent already below
// the child would close a loop and is refused.
bool ReadMeshParent(const CWVPARSE_KEYWORD& keyword, SMeshDescription& mesh) {
  const auto* child = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* parent = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(1));
  if (!child || !parent) return false;
  const int c = MeshElementIndex(mesh, child->ansi);
  const int p = MeshElementIndex(mesh, parent->ansi);
  // An element takes one parent for good: a second parent line for the same child is refused, not
  // applied over the first.
  if (c < 0 || p < 0 || mesh.elements[static_cast<size_t>(c)].parent >= 0) return false;
  // Climbs from the new parent to its root. It ends because the links accepted so far hold no
  // loop. With B already below A, parent(A, B) climbs from B to A, meets the child and fails; an
  // element named as its own parent fails at the first step.
  for (int up = p; up >= 0; up = mesh.elements[static_cast<size_t>(up)].parent)
    if (up == c) return false;
  mesh.elements[static_cast<size_t>(c)].parent = p;
  return true;
}

// Takes the name, the two box corners and the pivot. The pivot need not lie inside the box.
bool ReadMeshElement(const CWVPARSE_KEYWORD& keyword, SMeshDescription& mesh, SMeshNamesSeen& seen) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  SMeshElement element;
  if (!name || name->ansi.empty() || !MeshDescVec3(keyword, 1, element.boxMin) ||
      !MeshDescVec3(keyword, 2, element.boxMax) || !MeshDescVec3(keyword, 3, element.pivot) ||
      !MeshBoxOrdered(element.boxMin, element.boxMax)) {
    return false;
  }
  element.name = name->ansi;
  // The name is recorded before the element is moved into the mesh, since the move leaves its
  // string unspecified.
  if (!seen.elements.insert(MeshNameKey(element.name)).second) return false;
  mesh.elements.push_back(std::move(element));
  return true;
}

// Reads one "event" or "key" line inside an animation. It needs anim.length already set, and a
// time of exactly 0 or exactly the length is accepted.
bool ReadMeshAnimChild(const CWVPARSE_KEYWORD& child, SMeshAnimation& anim) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(child.Param(0));
  const auto* time = dynamic_cast<const CWVPARSE_FLOAT*>(child.Param(1));
  if (!name || !time || time->value < 0.0f || time->value > anim.length) return false;
  // An event may have an empty name, while a key below must name its bone.
  if (std::strcmp(child.name, "event") == 0) {
    anim.events.push_back(SMeshAnimEvent{name->ansi, time->value});
    return true;
  }
  SMeshBoneKey key{time->value, {}};
  if (std::strcmp(child.name, "key") != 0 || name->ansi.empty() || !MeshDescVec3(child, 2, key.position)) return false;
  // The yaw is optional: without a float in this place the key keeps its default angle.
  if (const auto* yaw = dynamic_cast<const CWVPARSE_FLOAT*>(child.Param(3))) {
    if (!std::isfinite(yaw->value)) return false;
    key.yawDegrees = yaw->value;
  }
  // The first key of a bone creates its list. The bone is not looked up in mesh.bones, so bone
  // lines may follow the animations.
  anim.boneKeys[name->ansi].push_back(key);
  return true;
}

bool ReadMeshAnimation(const CWVPARSE_KEYWORD& keyword, SMeshDescription& mesh, SMeshNamesSeen& seen) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* length = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(1));
  const auto* loop = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(2));
  // Written as !(length > 0) so that NaN is refused along with zero and negative lengths; isfinite
  // then stops infinity. The loop flag must be present, and any non-zero number means looping.
  if (!name || name->ansi.empty() || !length || !(length->value > 0.0f) || !std::isfinite(length->value) || !loop)
    return false;
  SMeshAnimation anim{name->ansi, length->value, loop->value != 0, {}, {}};
  for (const CWVPARSE_KEYWORD* child = keyword.child; child; child = child->next) {
    if (!ReadMeshAnimChild(*child, anim)) return false;
  }
  // Events may be written in any order in the script. CAnimationPlayer walks them as stored, so
  // this sort makes them fire in time order, and being stable it keeps the written order for equal
  // times.
  std::stable_sort(anim.events.begin(), anim.events.end(),
                   [](const SMeshAnimEvent& a, const SMeshAnimEvent& b) { return a.time < b.time; });
  for (auto& [bone, keys] : anim.boneKeys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SMeshBoneKey& a, const SMeshBoneKey& b) { return a.time < b.time; });
  }
  // Compared as written, letter case included, unlike the element names.
  if (!seen.animations.insert(anim.name).second) return false;
  mesh.animations.push_back(std::move(anim));
  return true;
}

bool ReadMeshBone(const CWVPARSE_KEYWORD& keyword, SMeshDescription& mesh) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* bone = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(1));
  if (!name || name->ansi.empty() || !bone) return false;
  // emplace never replaces an entry, so a bone named twice answers false and refuses the
  // description.
  return mesh.bones.emplace(name->ansi, bone->value).second;
}

// Splits one text such as "body;eyes" into material slots in order. A second materials line is
// refused because the list is already filled.
bool ReadMeshMaterials(const CWVPARSE_KEYWORD& keyword, SMeshDescription& mesh) {
  const auto* list = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  if (!list || !mesh.materials.empty()) return false;
  const std::string& text = list->ansi;
  // The test is <= so that the part after a final semicolon is seen too: "a;" has size 2, start
  // becomes 2, the name there is empty and the list is refused. With "a;b" the last end is 3,
  // start becomes 4 and the loop stops. An empty text is refused the same way.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(';', start), text.size());
    const std::string name = text.substr(start, end - start);
    // An empty slot name could never be swapped back; say so at load.
    if (name.empty()) return false;
    mesh.materials.push_back(name);
    start = end + 1;
  }
  return true;
}

// Works through the keywords in file order and stops at the first failure. Order matters for
// parent lines, whose two elements must already be read.
bool ReadMeshKeywords(const CWVPARSE_KEYWORD* root, const char* source, SMeshDescription& mesh, bool& hasExtents) {
  SMeshNamesSeen seen;
  for (const CWVPARSE_KEYWORD* keyword = root; keyword; keyword = keyword->next) {
    bool ok = false;
    if (std::strcmp(keyword->name, "extents") == 0) {
      // Both corners must be read before they are compared. A later extents line replaces an
      // earlier one.
      ok = MeshDescVec3(*keyword, 0, mesh.extentsMin) && MeshDescVec3(*keyword, 1, mesh.extentsMax) &&
           MeshBoxOrdered(mesh.extentsMin, mesh.extentsMax);
      hasExtents = true;
    } else if (std::strcmp(keyword->name, "faces") == 0) {
      ok = MeshDescInt(*keyword, mesh.faces) && mesh.faces >= 0;
    } else if (std::strcmp(keyword->name, "surface") == 0) {
      ok = MeshDescInt(*keyword, mesh.surface) && mesh.surface >= 0 && mesh.surface < 256;
    } else if (std::strcmp(keyword->name, "hull") == 0) {
      int hull = 0;
      ok = MeshDescInt(*keyword, hull) && (hull == 0 || hull == 1);
      mesh.hasHull = hull == 1;
    } else if (std::strcmp(keyword->name, "element") == 0) {
      ok = ReadMeshElement(*keyword, mesh, seen);
    } else if (std::strcmp(keyword->name, "parent") == 0) {
      ok = ReadMeshParent(*keyword, mesh);
    } else if (std::strcmp(keyword->name, "skin") == 0) {
      const auto* skin = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(0));
      ok = skin && !skin->ansi.empty();
      if (ok) mesh.skins.push_back(skin->ansi);
    } else if (std::strcmp(keyword->name, "preset") == 0) {
      ok = ReadMeshPreset(*keyword, mesh);
    } else if (std::strcmp(keyword->name, "bone") == 0) {
      ok = ReadMeshBone(*keyword, mesh);
    } else if (std::strcmp(keyword->name, "anim") == 0) {
      ok = ReadMeshAnimation(*keyword, mesh, seen);
    } else if (std::strcmp(keyword->name, "materials") == 0) {
      ok = ReadMeshMaterials(*keyword, mesh);
    } else {
      // An unknown word is an error, so a misspelt keyword is reported and not silently dropped.
      return MeshDescFail(source, std::string("unknown keyword ") + keyword->name);
    }
    if (!ok) return MeshDescFail(source, std::string("bad ") + keyword->name);
  }
  return true;
}

bool ParseMeshDescription(CWVParse& parser, const char* source, SMeshDescription& out) {
  bool error = false;
  // Owns the parsed tree until the function returns; the readers copy the strings they keep.
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  // A text without any keyword is refused as well, even when the parser reports no error.
  if (error || !root) return MeshDescFail(source, "cannot parse");
  SMeshDescription mesh;
  bool hasExtents = false;
  if (!ReadMeshKeywords(root.get(), source, mesh, hasExtents)) return false;
  // Without an extents line the extents become the smallest box around all elements. Boxes (0,0,0)
  // to (1,1,1) and (-2,0,0) to (0,3,1) give (-2,0,0) to (1,3,1). Starting from the first element
  // keeps the default extents out of the result.
  if (!hasExtents && !mesh.elements.empty()) {
    mesh.extentsMin = mesh.elements.front().boxMin;
    mesh.extentsMax = mesh.elements.front().boxMax;
    for (const SMeshElement& element : mesh.elements) {
      mesh.extentsMin = vec3(std::min(mesh.extentsMin.x, element.boxMin.x), std::min(mesh.extentsMin.y, element.boxMin.y),
                             std::min(mesh.extentsMin.z, element.boxMin.z));
      mesh.extentsMax = vec3(std::max(mesh.extentsMax.x, element.boxMax.x), std::max(mesh.extentsMax.y, element.boxMax.y),
                             std::max(mesh.extentsMax.z, element.boxMax.z));
    }
  }
  out = std::move(mesh);
  return true;
}

// Makes both slash styles and any letter case one key, so "Data\Wolf.msh" and "data/wolf.msh"
// share an entry. The extension stays in the key, so "wolf" and "wolf.msh" are kept apart.
std::string MeshKey(const char* meshName) {
  std::string key = meshName ? meshName : "";
  for (char& c : key) {
    c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

}  // namespace

namespace engine {

bool LoadMeshDescription(const char* path, SMeshDescription& out) {
  if (!path || !*path) return MeshDescFail(path, "no file name");
  // A mesh without a description is told apart from a broken one.
  std::wstring text;
  if (!script_files::LoadWide(path, text)) return MeshDescFail(path, "no such file");
  // Makes sure the last line ends in a line break even when the file does not; text passed
  // straight to LoadMeshDescriptionFromText gets none added.
  text += L"\r\n";
  return LoadMeshDescriptionFromText(text.c_str(), text.size(), path, out);
}

bool LoadMeshDescriptionFromText(const wchar_t* text, size_t count, const char* sourceName, SMeshDescription& out) {
  if (!text) return MeshDescFail(sourceName, "no text");
  CWVParse parser(text, count, sourceName);
  return ParseMeshDescription(parser, sourceName, out);
}

std::string CMeshLibrary::DescriptionPath(const char* meshName) const {
  std::string name = meshName ? meshName : "";
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  // A dot counts as an extension only after the last slash, so "v1.2/wolf" stays whole. With the
  // folder "Data/Meshes", "Wolf.msh" gives "Data/Meshes/Wolf.mdesc"; letter case is kept.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  if (folder_.empty()) return name + ".mdesc";
  return folder_ + "/" + name + ".mdesc";
}

// The library owns the result. Each description has its own heap object, so the pointer survives
// later additions and is good until Reset.
const SMeshDescription* CMeshLibrary::Find(const char* meshName) {
  if (!meshName || !*meshName) return nullptr;
  const std::string key = MeshKey(meshName);
  auto it = meshes_.find(key);
  // A stored null is an answer too: a mesh that failed to load is not read or logged again before
  // Reset, even if its file appears meanwhile.
  if (it != meshes_.end()) return it->second.get();
  auto mesh = std::make_unique<SMeshDescription>();
  std::string path = DescriptionPath(meshName);
  // A mesh named by its place in the game's folders ("Data/Creatures/Wolf/
  // Wolf.msh") is described by its file name when no description stands at
  // that place.
  const std::string name = meshName;
  const size_t slash = name.find_last_of("/\\");
  // For "Data/Creatures/Wolf/Wolf.msh" and the folder "Data/Meshes", the first try is
  // "Data/Meshes/Data/Creatures/Wolf/Wolf.mdesc" and the second "Data/Meshes/Wolf.mdesc". The
  // entry is still filed under the full name, so each spelling of the place loads its own copy.
  if (slash != std::string::npos && !fs::exists(path)) path = DescriptionPath(name.substr(slash + 1).c_str());
  if (!LoadMeshDescription(path.c_str(), *mesh)) mesh.reset();
  return meshes_.emplace(key, std::move(mesh)).first->second.get();
}

// Frees every description, so pointers handed out by Find must be dropped first. The folder goes
// back to its default as well.
void CMeshLibrary::Reset() {
  meshes_.clear();
  folder_ = "Data/Meshes";
}

CMeshLibrary& MeshLibrary() {
  static CMeshLibrary library;
  return library;
}

}  // namespace engine
