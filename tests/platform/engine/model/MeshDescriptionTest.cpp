/*
 * Checks how mesh descriptions are read from files and from text in memory. A text declares the
 * argument types of its statements on lines starting with "!" and then uses them, and the tests
 * join one such head to many short bodies to try one rule at a time. A refused text has to return
 * false and leave the caller's description as it was. Reasons for a failure go to the crash log,
 * which one test catches through a sink of its own. The path test needs no files, as it only looks
 * at how names are put together.
 */
#include "platform/engine/model/mesh_description.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

TEST(MeshDescriptionTest, ReadsTheSampleAndDerivesExtentsFromElements) {
  SMeshDescription mesh;
  ASSERT_TRUE(engine::LoadMeshDescription(ZX_TEST_DATA_DIR "/meshes/crate.mdesc", mesh));
  EXPECT_EQ(mesh.faces, 1001);
  EXPECT_FALSE(mesh.hasHull);
  ASSERT_EQ(mesh.elements.size(), 2u);
  EXPECT_EQ(mesh.elements[1].name, "lid");
  EXPECT_EQ(mesh.elements[1].pivot, vec3(0, 3, 0));

  // Without an extents line the box is the union of the element boxes: the minimum takes x from a
  // (-1) and y from b (-2), the maximum x from b (3) and y from a (1).
  const std::wstring text =
      L"!element(s, v3, v3, v3)\nelement(\"a\", [-1, 0, 0], [0, 1, 1], [0, 0, 0])\n"
      L"element(\"b\", [0, -2, 0], [3, 0, 1], [0, 0, 0])";
  // mesh still holds the crate at this point, so the load also has to replace the old extents
  // instead of growing them.
  ASSERT_TRUE(engine::LoadMeshDescriptionFromText(text.c_str(), text.size(), "derived", mesh));
  EXPECT_EQ(mesh.extentsMin, vec3(-1, -2, 0));
  EXPECT_EQ(mesh.extentsMax, vec3(3, 1, 1));
}

TEST(MeshDescriptionTest, ParentLinesHangElementsOnEarlierOnesAndRefuseLoopsAndUnknownNames) {
  SMeshDescription mesh;
  ASSERT_TRUE(engine::LoadMeshDescription(ZX_TEST_DATA_DIR "/meshes/arm.mdesc", mesh));
  ASSERT_EQ(mesh.elements.size(), 6u);
  // Indices of the parents, -1 for an element that hangs on nothing: the third element hangs on
  // the second, the fourth on the third.
  const int parents[] = {-1, 0, 1, 2, 1, 0};
  for (size_t i = 0; i < mesh.elements.size(); ++i) EXPECT_EQ(mesh.elements[i].parent, parents[i]) << i;

  const std::wstring head =
      L"!element(s, v3, v3, v3)\n!parent(s, s)\nelement(\"a\", [0, 0, 0], [1, 1, 1], [0, 0, 0])\n"
      L"element(\"b\", [0, 0, 0], [1, 1, 1], [0, 0, 0])\n";
  struct Case {
    const wchar_t* lines;
    bool ok;
  };
  // The first name is the child, the second its parent. Refused are an unknown parent, an unknown
  // child, an element on itself, a loop of two, and a second parent line for the same child even
  // when it repeats the first.
  const Case cases[] = {
      {L"parent(\"B\", \"a\")\n", true},  // names in any case
      {L"parent(\"b\", \"c\")\n", false},
      {L"parent(\"c\", \"a\")\n", false},
      {L"parent(\"a\", \"a\")\n", false},
      {L"parent(\"b\", \"a\")\nparent(\"a\", \"b\")\n", false},
      {L"parent(\"b\", \"a\")\nparent(\"b\", \"a\")\n", false},
  };
  for (const Case& c : cases) {
    const std::wstring text = head + c.lines;
    SMeshDescription read;
    EXPECT_EQ(engine::LoadMeshDescriptionFromText(text.c_str(), text.size(), "parents", read), c.ok)
        << std::string(c.lines, c.lines + std::wcslen(c.lines));
  }
}

TEST(MeshDescriptionTest, BadDescriptionsFailAndLeaveTheOutputAlone) {
  SMeshDescription mesh;
  // A marker value: a failed load that reset the description or wrote its face count would lose
  // the 42 checked at the end.
  mesh.faces = 42;
  std::string logged;
  // The sink holds a reference to logged, so it has to be taken out again before logged goes out
  // of scope.
  fs::crashlog::set_sink([&logged](std::string_view text) { logged += text; });
  EXPECT_FALSE(engine::LoadMeshDescription(ZX_TEST_DATA_DIR "/meshes/broken.mdesc", mesh));
  // The file exists but cannot be read as a description, so the log must not claim that it is
  // missing.
  EXPECT_EQ(logged.find("no such file"), std::string::npos) << logged;
  logged.clear();
  // A mesh that has no description says so, rather than that it is broken.
  EXPECT_FALSE(engine::LoadMeshDescription(ZX_TEST_DATA_DIR "/meshes/missing.mdesc", mesh));
  EXPECT_NE(logged.find("missing.mdesc: no such file"), std::string::npos) << logged;
  fs::crashlog::set_sink(nullptr);
  const std::wstring head =
      L"!element(s, v3, v3, v3)\n!faces(i)\n!hull(i)\n!extents(v3, v3)\n!lod(i)\n!preset(s, s, v4, v4, v4)\n";
  // Most bodies break a single rule, such as an empty name, a name repeated in the same or another
  // case, a colour of three numbers instead of four, a negative count, or extents whose maximum x
  // of -1 lies below the minimum of 0.
  const std::wstring bad[] = {
      L"element(\"\", [0, 0, 0], [1, 1, 1], [0, 0, 0])",
      L"element(\"a\", [0, 0, 0], [1, 1, 1], [0, 0, 0]) element(\"a\", [0, 0, 0], [1, 1, 1], [0, 0, 0])",
      L"element(\"a\", [0, 0, 0], [1, 1, 1], [0, 0, 0]) element(\"A\", [0, 0, 0], [1, 1, 1], [0, 0, 0])",
      L"preset(\"\", \"Red\", [1, 0, 0, 1], [1, 0, 0, 1], [1, 0, 0, 1])",
      L"preset(\"default\", \"Red\", [1, 0, 0, 1], [1, 0, 0], [1, 0, 0, 1])",
      L"faces(-1)",
      L"hull(2)",
      L"extents([0, 0, 0], [-1, 1, 1])",
      L"lod(1)",
      L"faces(",
      // 1e20, finite, written out: the text has no exponent form.
      L"extents([0, 0, 0], [100000000000000000000.0, 1, 1])",
      L"element(\"a\", [-100000000000000000000.0, 0, 0], [1, 1, 1], [0, 0, 0])",
      L"element(\"a\", [0, 0, 0], [1, 1, 1], [0, 100000000000000000000.0, 0])",
  };
  // The same mesh goes into every load, so the one check after the loop covers all the refused
  // texts.
  for (const std::wstring& body : bad) {
    const std::wstring text = head + body;
    EXPECT_FALSE(engine::LoadMeshDescriptionFromText(text.c_str(), text.size(), "bad", mesh))
        << std::string(body.begin(), body.end());
  }
  EXPECT_EQ(mesh.faces, 42);
}

// Only a dot in the last part of the path starts an extension: "dir.v2/crate" keeps its folder
// name whole and simply gains ".mdesc". The library adds the slash between folder and name itself.
TEST(MeshDescriptionTest, DescriptionPathReplacesTheExtension) {
  engine::CMeshLibrary library;
  library.SetMeshFolder("Data/Meshes");
  EXPECT_EQ(library.DescriptionPath("props/crate.msh"), "Data/Meshes/props/crate.mdesc");
  EXPECT_EQ(library.DescriptionPath("dir.v2/crate"), "Data/Meshes/dir.v2/crate.mdesc");
  EXPECT_EQ(library.Find(""), nullptr);
}

}  // namespace
}  // namespace engine_test
