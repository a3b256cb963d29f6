#pragma once

// Where each window of a layout goes: plain arithmetic on rectangles, no call to the system.
//
// Every rectangle is a whole window as GetWindowRect reports it, frame included, in screen
// pixels. The places of one layout lie inside the work area and never overlap; they are handed
// out in the numbering's order, the first place to the first window.

#include <cstddef>
#include <vector>

#include "keys/switch_config.h"
#include "platform/platform.h"

// What a window's frame adds to its client area on each side: the outer rectangle minus the
// client area's rectangle on the screen. All zero for a frameless window.
struct FrameSize {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// "Main and row" gives the main place this share of the work area's height.
inline constexpr int kMainPlaceHeightPercent = 75;

// The places in `work` for windows with these frames, one per window, in order; empty for
// Layout::Leave or an empty work area. With MainAndRow and an `aspect` (the client area's width
// over its height; 0 keeps none), each window's client area keeps that aspect within its share,
// which it then no longer fills: the main window keeps the top edge and is centred across, each
// row window likewise within its share of the row. MainAndOthersOnTwoScreens gives the main
// window the whole of `work`, with the aspect kept, and the others a grid on `otherWork`, the work
// area of the next monitor; without one (empty) it is MainAndRow.
std::vector<platform::Rect> LayoutPlaces(Layout layout, const platform::Rect& work,
                                         const std::vector<FrameSize>& frames, double aspect,
                                         const platform::Rect& otherWork = {});

// The fewest columns, and then rows, whose cells hold `count` windows: a square grid or one
// column wider.
struct GridSize {
    std::size_t columns = 0;
    std::size_t rows = 0;
};
GridSize GridFor(std::size_t count);
