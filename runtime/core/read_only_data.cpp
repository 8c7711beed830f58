// ELF: the executable's loaded segments as the dynamic loader lists them; the first object it
// reports is the executable itself. Its segments stay where they are for the whole run.

#include "runtime/core/read_only_data.h"

#include <link.h>

#include <cstdint>
#include <vector>

namespace runtime {
namespace {

struct Range {
    std::uintptr_t begin, end;
};

std::vector<Range> ReadOnlySegments()
{
    std::vector<Range> ranges;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& out = *static_cast<std::vector<Range>*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) == 0) {
                    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                    out.push_back({begin, begin + segment.p_memsz});
                }
            }
            return 1;  // the executable only
        },
        &ranges);
    return ranges;
}

}  // namespace

bool IsReadOnlyProgramData(const void* address, std::size_t size)
{
    static const std::vector<Range> segments = ReadOnlySegments();
    if (address == nullptr)
        return false;
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    for (const Range& range : segments)
        if (begin >= range.begin && begin <= range.end && size <= range.end - begin)
            return true;
    return false;
}

}  // namespace runtime
