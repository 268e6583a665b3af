#pragma once
// HeapUse: how the engine has the C library's allocator treat its memory. Scenes come and go in
// large pieces (a level's pictures and objects, its decode buffers), and an allocator left to its
// own rules keeps what they freed for later: the process grows with every load and never shrinks.
// Both calls do nothing where the allocator is not glibc's.

namespace engine {

// Keeps every large block in a mapping of its own, returned to the system when it is freed.
// glibc would otherwise raise that threshold after the first large free and keep later blocks in
// a heap it only shrinks from the top. Process-wide; calling it again changes nothing.
void KeepLargeBlocksMapped();

// Hands the free pages the allocator holds, in every thread's heap, back to the system: for the
// moment a scene has gone and what replaces it is built.
void ReturnFreedMemory();

}  // namespace engine
