// How the C allocator hands out large blocks, set once at start for a
// workbook of many sheets.
#ifndef VANTREL_PLATFORM_ALLOCATOR_TUNING_H_
#define VANTREL_PLATFORM_ALLOCATOR_TUNING_H_

namespace vantrel {

// Keeps blocks of 128 KiB and more in pages of their own, given by the
// system on first touch. The workbook library gives every streamed sheet a
// zeroed 128 KiB row array that holds a dozen pointers: mapped, it costs one
// page; carved from the heap it costs all of it. Call once at start.
void tune_allocator_for_many_sheets();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_ALLOCATOR_TUNING_H_
