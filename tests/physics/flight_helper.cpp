// Prints the scripted flight, one line per frame: the determinism test runs
// this program twice and compares.
#include <cstdio>

#include "tests/physics/scene.h"

int main() {
  for (const std::string& line : kv::physics_test::RunScriptedFlight()) std::printf("%s\n", line.c_str());
  return 0;
}
