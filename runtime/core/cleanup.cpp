#include "runtime/core/cleanup.h"

#include <algorithm>
#include <vector>

namespace runtime {
namespace {

std::vector<CleanupFunction>& CleanupList()
{
    static std::vector<CleanupFunction> list;
    return list;
}

}  // namespace

void RegisterCleanup(CleanupFunction function)
{
    auto& list = CleanupList();
    if (function == nullptr || std::find(list.begin(), list.end(), function) != list.end()) {
        return;
    }
    list.push_back(function);
}

void RunCleanups()
{
    // Taken out first: a clean-up that registers another one does not make this loop run it.
    std::vector<CleanupFunction> list;
    list.swap(CleanupList());
    for (CleanupFunction function : list) {
        function();
    }
}

void ForgetCleanups()
{
    CleanupList().clear();
}

}  // namespace runtime
