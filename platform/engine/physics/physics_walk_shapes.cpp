/*
 * Turns a walker's shape script into a list of boxes and spheres, from a file or from text in
 * memory. Both loaders only set up a parser and pass it to one shared routine, which walks the
 * keyword chain and has each keyword read and checked. Shapes gather in a local list that reaches
 * the caller only once the last keyword has passed. Refusals go through one helper that logs the
 * reason.
 */
#include "platform/engine/physics/physics_walk_shapes.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "platform/filesystem/crash_log.h"

namespace {

// The result is always false, so a caller can log and fail in a single return.
bool WalkShapesFail(const char* source, const std::string& why) {
  CrashLogWarning("[LoadWalkShapes] %s: %s\n", source ? source : "", why.c_str());
  return false;
}

// The bound is inclusive and holds for both signs: -10000 passes, 10001 does not.
bool WalkShapeValue(float value) { return std::isfinite(value) && std::fabs(value) <= engine::kWalkShapeExtent; }

bool WalkShapeFloat(const CWVPARSE_KEYWORD& keyword, int n, float& out) {
  if (const auto* i = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(n))) {
    out = static_cast<float>(i->value);
  } else if (const auto* f = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(n))) {
    out = f->value;
  } else {
    return false;
  }
  // `out` is already written here, even when the range check then fails, so test the result before
  // using it.
  return WalkShapeValue(out);
}

bool WalkShapeVec3(const CWVPARSE_KEYWORD& keyword, int n, vec3& out) {
  const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(keyword.Param(n));
  if (!v || !WalkShapeValue(v->value[0]) || !WalkShapeValue(v->value[1]) || !WalkShapeValue(v->value[2])) return false;
  out = vec3(v->value[0], v->value[1], v->value[2]);
  return true;
}

// False for a keyword that is no shape; `ok` says whether the shape is usable.
bool ReadWalkShape(const CWVPARSE_KEYWORD& keyword, SWalkShape& shape, bool& ok) {
  if (std::strcmp(keyword.name, "box") == 0) {
    shape.kind = SWalkShape::kBox;
    // Corners are compared only after both were read. The comparison is strict on each axis, so a
    // flat box with y from 0 to 0 is refused.
    ok = WalkShapeVec3(keyword, 0, shape.boxMin) && WalkShapeVec3(keyword, 1, shape.boxMax) &&
         shape.boxMin.x < shape.boxMax.x && shape.boxMin.y < shape.boxMax.y && shape.boxMin.z < shape.boxMax.z;
    return true;
  }
  if (std::strcmp(keyword.name, "sphere") == 0) {
    shape.kind = SWalkShape::kSphere;
    ok = WalkShapeVec3(keyword, 0, shape.centre) && WalkShapeFloat(keyword, 1, shape.radius) && shape.radius > 0.0f;
    return true;
  }
  return false;
}

bool ParseWalkShapes(CWVParse& parser, const char* source, std::vector<SWalkShape>& out) {
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  if (error) return WalkShapesFail(source, "cannot parse");
  std::vector<SWalkShape> shapes;
  for (const CWVPARSE_KEYWORD* keyword = root.get(); keyword; keyword = keyword->next) {
    SWalkShape shape;
    bool ok = false;
    if (!ReadWalkShape(*keyword, shape, ok)) return WalkShapesFail(source, std::string("unknown keyword ") + keyword->name);
    if (!ok) return WalkShapesFail(source, std::string("bad ") + keyword->name);
    // Tested before the push: the 32nd shape still fits, the 33rd fails the whole load.
    if (shapes.size() == engine::kMaxWalkShapes) return WalkShapesFail(source, "too many shapes");
    shapes.push_back(shape);
  }
  if (shapes.empty()) return WalkShapesFail(source, "no shapes");
  out = std::move(shapes);
  return true;
}

}  // namespace

namespace engine {

std::string WalkShapesPath(const char* name) {
  const std::string given = name ? name : "";
  // Either kind of slash counts as a folder, so "./crouch" is used as given while "crouch" gets
  // the default folder.
  if (given.find_first_of("/\\") != std::string::npos) return given;
  return std::string(kWalkShapesFolder) + given;
}

bool LoadWalkShapes(const char* name, std::vector<SWalkShape>& out) {
  // An empty name would otherwise resolve to the bare folder path.
  if (!name || !*name) return WalkShapesFail(name, "no file name");
  const std::string path = WalkShapesPath(name);
  CWVParse parser(path.c_str());
  return ParseWalkShapes(parser, path.c_str(), out);
}

bool LoadWalkShapesFromText(const wchar_t* text, size_t count, const char* sourceName, std::vector<SWalkShape>& out) {
  if (!text) return WalkShapesFail(sourceName, "no text");
  CWVParse parser(text, count, sourceName);
  return ParseWalkShapes(parser, sourceName, out);
}

}  // namespace engine
