#include <cstdio>

int main() {
  std::puts("ducton-batch: coming with the engine.");
  return 0;
}
