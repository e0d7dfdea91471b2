// zx_curvetool LIST.scr OUT.dat: turns a curve list into the game's binary
// curve file. Nothing is written when any curve is at fault.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tools/CurveTool/CurveList.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LIST.scr OUT.dat\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<curve_tool::CurveRecord> curves;
  std::string errors;
  if (!curve_tool::ParseCurveList(text, argv[1], curves, errors)) {
    std::fputs(errors.c_str(), stderr);
    return 1;
  }
  const std::vector<uint8_t> bytes = curve_tool::EncodeCurveFile(curves);
  // Written beside the target and renamed over it, so a failed run leaves the old file.
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
      std::fprintf(stderr, "%s: cannot write\n", temporary.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, argv[2], error);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.message().c_str());
    return 1;
  }
  std::printf("%s: %zu curves, %zu bytes\n", argv[2], curves.size(), bytes.size());
  return 0;
}
