#pragma once
// The window menu: one context menu per window, made on first use and kept, listing
// Restore, Minimize, Maximize, Close and then the window's own entries while it is
// open, and only those entries while it is closed (a host that shows its own window
// menu builds it from the closed menu). `Window::Systemmenue` gives it,
// `Window::OeffneFenstermenue` opens it at the window's top left corner.

#include "ui/controls/items/item_collection.h"
#include "ui/controls/items/menue.h"
