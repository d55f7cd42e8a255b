#include <cstdio>

int main() {
  std::puts("Vorn: the game screens are not built yet.");
  return 0;
}
