// The start window's own event: what completes the window once it and all its units exist.
#pragma once

namespace widget {

// Event 0 (creation finished) of the start window: the first refresh of the labels, the
// one-second timer, the window's outline, the opacity counter, the animation and the label
// backgrounds.
void OnStartWindowCreated();

}  // namespace widget
