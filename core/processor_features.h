#pragma once

namespace trinoke {

// Whether the processor counts the bits of a word in one instruction
// (POPCNT), for the kernels built to use it where it is there. False where
// it cannot be asked.
bool ProcessorCountsBits();

}  // namespace trinoke
