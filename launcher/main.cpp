#include <cstdio>

int main() {
  std::printf("Zephyrix %s\n", ZX_VERSION_TEXT);
  return 0;
}
