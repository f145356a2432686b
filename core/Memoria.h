#pragma once

namespace kv {

// Keeps the C library's heap from handing memory back to the system after every large block.
// Writing a PDF page allocates and frees a compressor state and page buffers of a few hundred
// kilobytes; by default each such block is mapped and unmapped on its own, and the heap's top
// is trimmed after it, so a report of hundreds of pages spent most of its time in page faults.
// Blocks up to 32 MB come from the heap and up to 64 MB of free top stay with the process.
// Called once, before any thread starts.
void ajustaMemoria();

} // namespace kv
