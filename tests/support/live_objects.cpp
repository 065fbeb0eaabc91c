/*
 * Takes snapshots of what the process holds, for comparing before and after: handle counts by
 * kind, and bytes in busy heap blocks.
 */
#include "tests/support/live_objects.h"

#include "win/base/win32.h"

namespace test_support {

LiveObjects CountLiveObjects() {
  LiveObjects live;
  for (int kind = 0; kind < win::kHandleKinds; ++kind)
    live.counts[static_cast<std::size_t>(kind)] = win::LiveHandles(static_cast<win::HandleKind>(kind));
  return live;
}

void PrintTo(const LiveObjects& live, std::ostream* out) {
  // Indexed by the kind's number, so the order must follow win::HandleKind.
  static constexpr const char* kNames[win::kHandleKinds] = {
      "GDI objects", "memory DCs", "icons", "registry keys", "files", "COM objects", "global memory", "menus"};
  for (int kind = 0; kind < win::kHandleKinds; ++kind)
    *out << (kind > 0 ? ", " : "") << kNames[kind] << " " << live.counts[static_cast<std::size_t>(kind)];
}

std::size_t BusyHeapBytes() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  std::size_t busy = 0;
  for (DWORD i = 0; i < count && i < 64; ++i) {
    // A zeroed entry starts the walk at the heap's first block.
    PROCESS_HEAP_ENTRY entry{};
    // Keeps other threads from changing the heap during the walk.
    HeapLock(heaps[i]);
    while (HeapWalk(heaps[i], &entry))
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) busy += entry.cbData;
    HeapUnlock(heaps[i]);
  }
  return busy;
}

}  // namespace test_support
