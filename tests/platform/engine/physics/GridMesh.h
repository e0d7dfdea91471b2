#pragma once
// A mesh of many small element boxes in a square on the ground plane, written
// to a scratch mesh folder: a placed model of it holds more boxes than any
// plain walk should have to look at.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/model/mesh_description.h"

namespace engine_test {

// side x side boxes, `size` wide and high, `spacing` apart, centred on the
// origin and standing on it; the mesh is "grid.msh" in the folder this
// returns (made the mesh folder of the engine).
inline std::filesystem::path WriteGridMesh(int side, float spacing, float size = 1.0f) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zx_grid_mesh_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / "grid.mdesc");
  out << "!element(s, v3, v3, v3)\n";
  const float start = -0.5f * spacing * static_cast<float>(side - 1);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const float x = start + spacing * static_cast<float>(i), z = start + spacing * static_cast<float>(j);
      const float half = 0.5f * size;
      out << "element(\"e" << i << "_" << j << "\", [" << x - half << ", 0, " << z - half << "], [" << x + half
          << ", " << size << ", " << z + half << "], [0, 0, 0])\n";
    }
  }
  out.close();
  engine::MeshLibrary().SetMeshFolder(dir.string().c_str());
  return dir;
}

}  // namespace engine_test
