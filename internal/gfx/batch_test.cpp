#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "gl_fixture.h"

namespace {

class DrawMemory : public GlTest {};

// The heap the software GL fills with each frame's binned triangles and frees once the frame
// is drawn stays with the process, so the next frame does not fault it in again. Freed
// blocks at the top of the heap, more than the C library would ever keep on its own, leave
// the heap's end where it was.
TEST_F(DrawMemory, FreedHeapIsKeptForTheNextFrame) {
  constexpr size_t block = 64 << 10;           // below the size the library maps on its own
  constexpr size_t total = size_t(160) << 20;  // past the largest amount it keeps by default
  std::vector<void*> blocks;
  for (size_t n = 0; n < total / block; n++) blocks.push_back(std::malloc(block));
  void* end = sbrk(0);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  EXPECT_EQ(sbrk(0), end) << "freed heap went back to the system";
}

}  // namespace
