#include <cstdio>

int main() {
  std::puts("Sneak: the engine is being built; nothing to play yet.");
  return 0;
}
