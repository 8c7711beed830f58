// Whether bytes belong to the program's own read-only data: data compiled into the executable
// that nothing can change or free while the program runs, so a holder may refer to it instead of
// keeping a copy, and every reader still sees the bytes as they were written.
#pragma once

#include <cstddef>

namespace runtime {

// True when [address, address + size) lies wholly inside one read-only segment of the running
// executable (not a shared library, which could be unloaded); false for a null address.
bool IsReadOnlyProgramData(const void* address, std::size_t size);

}  // namespace runtime
