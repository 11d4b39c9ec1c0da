#pragma once

#include <cstddef>

// Blocks from this size on come from the system, and arrays from this size on are worth handing back on
// all threads.
constexpr size_t kLargeBlockBytes = size_t(1) << 20;

// Blocks of a megabyte and more come from the system and go back to it when freed, for the rest of the
// process. The C library's default instead serves blocks up to the size of the largest one freed so far
// from its heaps, one heap per thread: the large arrays that a read or a grid build makes and frees on
// many threads then stay resident as free room, which the arrays made after them cannot use. Called by
// every body; the first call decides, and a threshold set from the environment is left as it is.
void hvpexReturnLargeBlocksToSystem();

// Gives the free room of the C library's heaps back to the system, after a stage that made and freed
// many small blocks on many threads: that room would stay resident, and the stages after it allocate
// their large arrays from the system.
void hvpexReturnFreeRoomToSystem();

// Hands the whole pages inside data .. data + bytes back to the system while the block stays allocated,
// for a large block whose contents are no longer needed but which is freed only later: what was copied
// out of it then stops counting while the copy is made. The contents of those pages read as zero after.
void hvpexDiscardPages(const void* data, size_t bytes);

// The system's page size; 1 where pages cannot be handed back.
size_t hvpexPageSize();

// Blocks from this size on hold whole large pages (2 MB, one page table's reach on x86-64) worth asking for.
constexpr size_t kLargePageBlockBytes = size_t(4) << 20;

// Asks the system to back the whole large pages inside data .. data + bytes with large pages, for a block
// about to be filled all over: a large page is one page fault where small ones are 512, and the faults of
// threads filling one block no longer queue on the kernel's locks. Neither the contents nor what counts as
// the block change; where large pages are off, or the block is smaller than kLargePageBlockBytes, nothing
// happens.
void hvpexPreferLargePages(const void* data, size_t bytes);
