// A year or month list of the host dialog: a drop-down list that takes a whole new set of items
// in one step and tells whether its drop-down menu is open.
#pragma once

#include <vector>

#include <wx/choice.h>

namespace lunar {

class SelectorList : public wxChoice {
public:
    using wxChoice::wxChoice;

    // Replaces all items by `items`, with no item selected and no change event.
    void ReplaceItems(const std::vector<wxString>& items);

    // True while the list's drop-down menu is open. On GTK the menu is a window of its own that
    // takes the keyboard from the list's top-level window, which then hears of a deactivation.
    bool IsMenuShown() const;
};

}  // namespace lunar
