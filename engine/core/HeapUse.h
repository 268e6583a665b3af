#pragma once
// HeapUse: how the engine has the C library's allocator treat its memory. Scenes come and go in
// large pieces (a level's pictures and objects, its decode buffers), and an allocator left to its
// own rules keeps what they freed for later: the process grows with every load and never shrinks.
// The calls do nothing where the allocator is not glibc's.

#include <cstddef>

namespace engine {

// Keeps every large block in a mapping of its own, returned to the system when it is freed.
// glibc would otherwise raise that threshold after the first large free and keep later blocks in
// a heap it only shrinks from the top. Process-wide; calling it again changes nothing.
void KeepLargeBlocksMapped();

// Hands the free pages the allocator holds, in every thread's heap, back to the system: for the
// moment a scene has gone and what replaces it is built.
void ReturnFreedMemory();

// Notes `bytes` freed in one piece below the size that gets a mapping of its own (larger ones went
// back to the system as they were freed). Pictures let go once a drawing side holds them free
// such pieces in the middle of a heap, often a decoding thread's, where nothing else may reuse
// them; any thread may call this.
void NoteFreedInHeap(std::size_t bytes);
// Returns freed memory (as ReturnFreedMemory) once what was noted since the last return passes
// `bytes`; for the frame loop to call each frame, so that a burst of pictures let go costs one
// return and a frame without any costs nothing.
void ReturnFreedMemoryPast(std::size_t bytes);

}  // namespace engine
