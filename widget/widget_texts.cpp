/*
 * Joins and compares NUL-terminated byte strings, reading its inputs without changing them.
 */
#include "widget/widget_texts.h"

#include <cstring>

#include "runtime/core/heap.h"

namespace widget {

char* ConcatTexts(std::initializer_list<const char*> texts)
{
    std::size_t length = 0;
    for (const char* text : texts) {
        if (text != nullptr) {
            length += std::strlen(text);
        }
    }
    // RuntimeAlloc hands out zeroed blocks, so the terminator is already in place.
    auto* result = static_cast<char*>(runtime::RuntimeAlloc(length + 1));
    // For "12", nullptr and ":30" the length is 5, the block 6 bytes, and end finishes on the
    // last, still zero.
    char* end = result;
    for (const char* text : texts) {
        if (text != nullptr) {
            const std::size_t size = std::strlen(text);
            std::memcpy(end, text, size);
            end += size;
        }
    }
    return result;
}

int CompareTexts(const char* a, const char* b)
{
    const auto* left = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* right = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    // Checking left alone for the terminator is enough: if right ends first, the bytes differ and
    // the loop stops before passing its end.
    while (*left != 0 && *left == *right) {
        ++left;
        ++right;
    }
    if (*left == *right) {
        return 0;
    }
    return *left < *right ? -1 : 1;
}

}  // namespace widget
