/*
 * Turns a layout, a work area and the windows' frame sizes into one rectangle per window.
 * LayoutPlaces turns away empty input and picks the layout; the helpers then cut the area into
 * shares that meet edge to edge and, where the aspect counts, shrink a window inside its share. No
 * state is kept, so equal input gives equal places.
 */
#include "switching/window_layout.h"

#include <cmath>

using platform::Rect;

namespace {

std::int32_t Width(const Rect& r) {
    return r.right - r.left;
}
std::int32_t Height(const Rect& r) {
    return r.bottom - r.top;
}

// Part `index` of `count` equal parts of [from, to): the parts tile the span exactly, so
// neighbours share an edge and none overlaps another.
std::pair<std::int32_t, std::int32_t> Share(std::int32_t from, std::int32_t to, std::size_t index, std::size_t count) {
    // Each edge is computed from the whole span, not by adding up rounded widths, so the remainder
    // is spread and the last part ends exactly at `to`: 0 to 1000 in three parts gives edges 0,
    // 333, 666 and 1000. The product is taken in 64 bits so that it can't overflow.
    const std::int64_t span = std::int64_t{to} - from;
    const auto at = [&](std::size_t i) {
        return static_cast<std::int32_t>(from + span * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(count));
    };
    return {at(index), at(index + 1)};
}

// The largest window inside `cell` whose client area has the aspect, at the cell's top and
// centred across it. A cell too small for the frame is given whole: the window's own minimum
// size decides then.
Rect FitAspect(const Rect& cell, const FrameSize& frame, double aspect) {
    // The aspect applies to the client area, so the frame is taken off first and added back at the
    // end. A cell of 1016 by 438 with a frame of 16 by 38 leaves 1000 by 400; at aspect 2 the
    // height limits, the client becomes 800 by 400, and the window, 816 wide, starts 100 in from
    // the cell's left.
    const std::int32_t frameWidth = frame.left + frame.right;
    const std::int32_t frameHeight = frame.top + frame.bottom;
    const std::int32_t roomWidth = Width(cell) - frameWidth;
    const std::int32_t roomHeight = Height(cell) - frameHeight;
    if (aspect <= 0 || roomWidth <= 0 || roomHeight <= 0) {
        return cell;
    }
    std::int32_t clientWidth = roomWidth;
    std::int32_t clientHeight = roomHeight;
    if (roomWidth > roomHeight * aspect) {
        clientWidth = static_cast<std::int32_t>(std::floor(roomHeight * aspect));
    } else {
        clientHeight = static_cast<std::int32_t>(std::floor(roomWidth / aspect));
    }
    const std::int32_t width = clientWidth + frameWidth;
    const std::int32_t left = cell.left + (Width(cell) - width) / 2;
    return Rect{left, cell.top, left + width, cell.top + clientHeight + frameHeight};
}

std::vector<Rect> MainAndRow(const Rect& work, const std::vector<FrameSize>& frames, double aspect) {
    std::vector<Rect> places;
    places.reserve(frames.size());
    // The row starts at the same `split` where the main place ends, so the two can't overlap: a
    // height of 1080 gives 810 to the main place and 270 to the row.
    const std::int32_t split =
        work.top + static_cast<std::int32_t>(std::int64_t{Height(work)} * kMainPlaceHeightPercent / 100);
    places.push_back(FitAspect(Rect{work.left, work.top, work.right, split}, frames.front(), aspect));
    // With a single window the row is empty and the loop doesn't run; the main place still keeps
    // its share of the height.
    const std::size_t rowCount = frames.size() - 1;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const auto [left, right] = Share(work.left, work.right, i, rowCount);
        places.push_back(FitAspect(Rect{left, split, right, work.bottom}, frames[i + 1], aspect));
    }
    return places;
}

// Fills row by row from the left, and cells left over at the end of the last row stay empty. A
// count of 0 adds nothing and never reaches the division by `grid.columns`, which is then 0.
void AddGrid(const Rect& work, std::size_t count, std::vector<Rect>& places) {
    const GridSize grid = GridFor(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto [left, right] = Share(work.left, work.right, i % grid.columns, grid.columns);
        const auto [top, bottom] = Share(work.top, work.bottom, i / grid.columns, grid.rows);
        places.push_back(Rect{left, top, right, bottom});
    }
}

std::vector<Rect> Grid(const Rect& work, std::size_t count) {
    std::vector<Rect> places;
    places.reserve(count);
    AddGrid(work, count, places);
    return places;
}

std::vector<Rect> MainAndOthersOnTwoScreens(const Rect& work, const Rect& otherWork,
                                            const std::vector<FrameSize>& frames, double aspect) {
    std::vector<Rect> places;
    places.reserve(frames.size());
    places.push_back(FitAspect(work, frames.front(), aspect));
    AddGrid(otherWork, frames.size() - 1, places);
    return places;
}

}  // namespace

GridSize GridFor(std::size_t count) {
    if (count == 0) {
        return {};
    }
    std::size_t columns = 1;
    // Five windows stop at 3 columns, since 2 by 2 holds only four; rounding the division up then
    // gives 2 rows.
    while (columns * columns < count) {
        ++columns;
    }
    return {columns, (count + columns - 1) / columns};
}

std::vector<Rect> LayoutPlaces(Layout layout, const Rect& work, const std::vector<FrameSize>& frames,
                               double aspect, const Rect& otherWork) {
    // The helpers call `frames.front()` and subtract 1 from the size, so an empty list must not
    // get past here.
    if (frames.empty() || Width(work) <= 0 || Height(work) <= 0) {
        return {};
    }
    switch (layout) {
    case Layout::MainAndRow:
        return MainAndRow(work, frames, aspect);
    case Layout::Grid:
        return Grid(work, frames.size());
    case Layout::Stacked:
        return std::vector<Rect>(frames.size(), work);
    case Layout::MainAndOthersOnTwoScreens:
        if (Width(otherWork) <= 0 || Height(otherWork) <= 0) {
            return MainAndRow(work, frames, aspect);
        }
        return MainAndOthersOnTwoScreens(work, otherWork, frames, aspect);
    case Layout::Leave:
        break;
    }
    return {};
}
