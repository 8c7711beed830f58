// The widget's own text operations. Texts are the runtime's: NUL-terminated GBK byte strings, an
// absent text (nullptr) counting as the empty text.
#pragma once

#include <initializer_list>

namespace widget {

// A new text on the runtime's heap holding `texts` one after the other, first to last; an absent
// text adds nothing. The caller frees it with RuntimeFree. Never absent: exhausted memory is a
// runtime error.
char* ConcatTexts(std::initializer_list<const char*> texts);

// -1, 0 or 1 by the first differing byte, taken as unsigned; 0 for equal texts. An absent text
// equals the empty text.
int CompareTexts(const char* a, const char* b);

}  // namespace widget
