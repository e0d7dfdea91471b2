// Reads arbitrary bytes as a mesh description (UTF-8 text), then walks what
// the reader kept the way a model's element lookups do. Nothing may read out
// of bounds, leak or hang, and nothing kept may be non-finite or inside out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/script_text_input.h"
#include "platform/engine/model/mesh_description.h"

namespace {

using fuzz_support::Finite;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = fuzz_support::ScriptTextOf(data, size);
  SMeshDescription mesh;
  if (!engine::LoadMeshDescriptionFromText(text.c_str(), text.size(), "fuzz.mdesc", mesh)) return 0;
  // An accepted description is one the model code may trust without checks.
  if (!Finite(mesh.extentsMin) || !Finite(mesh.extentsMax)) std::abort();
  for (const SMeshElement& element : mesh.elements) {
    if (element.name.empty() || !Finite(element.boxMin) || !Finite(element.boxMax) || !Finite(element.pivot)) std::abort();
    if (element.boxMin.x > element.boxMax.x || element.boxMin.y > element.boxMax.y || element.boxMin.z > element.boxMax.z)
      std::abort();
  }
  for (const SMeshAnimation& anim : mesh.animations) {
    if (!std::isfinite(anim.length)) std::abort();
    for (const SMeshAnimEvent& event : anim.events) (void)event.time;
    // A pose is read between two keys found by time: each bone's keys lie
    // in the clip, in order, at finite places.
    for (const auto& [bone, keys] : anim.boneKeys) {
      if (bone.empty() || keys.empty()) std::abort();
      for (size_t i = 0; i < keys.size(); ++i) {
        if (!(keys[i].time >= 0.0f && keys[i].time <= anim.length) || !Finite(keys[i].position)) std::abort();
        if (i > 0 && keys[i].time < keys[i - 1].time) std::abort();
      }
    }
  }
  return 0;
}
