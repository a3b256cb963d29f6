#pragma once

// The small number on each game window: a frameless window of the program's own at the top-left
// corner of the game's client area, that never takes the focus or a click, stacked just above its
// game window so that whatever covers the game covers it too.
//
// Threading model: GUI thread only; followed at the status tick.

#include <QWidget>
#include <map>
#include <memory>

#include "switching/game_windows.h"

class NumberBadge : public QWidget {
public:
    NumberBadge();
    void setLabel(const QString& label);
    const QString& label() const { return text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text;
};

class NumberBadges {
public:
    NumberBadges();
    // One badge per game window of `numbered` (number 1 first) that is on the screen; badges of
    // windows that went are closed. With `paused` each says so.
    //
    // What each badge's window does costs a question to the system (on X11 a round trip to the
    // server), so a tick asks only after the system told that windows moved, appeared, went or
    // came to the front (window_changes.h, watched while badges are shown), or the layout moved
    // some. Where the system tells
    // nothing, it asks where the window in front is, as that is the one a player drags, and
    // looks at every window when the window in front changed and every few seconds.
    // Badges are windows of the program's own, not child windows of the games: on Windows a child
    // window of another process ties the two processes' input together, and under Wine the
    // client's drawing covers any child window.
    void follow(const GameWindowList& numbered, bool paused);
    void clear();
    std::size_t count() const { return badges.size(); }

private:
    struct Badge {
        std::unique_ptr<NumberBadge> widget;
        platform::Point corner{-1, -1};
        // Ticks after it appeared during which it is checked to be where it was put: a window
        // system may still place a new window on its own.
        int placementChecks = 0;
    };
    void dropBadgesOfGoneWindows(const GameWindowList& numbered);
    Badge& badgeFor(platform::WindowHandle window, std::size_t index, bool paused);
    std::map<platform::WindowHandle, Badge> badges;
    platform::WindowHandle lastFront = 0;
    std::uint32_t lastMoves;  // ArrangementMoves() at the last tick
    unsigned ticksSinceMoves = 0;
    unsigned ticks = 0;
    std::uint32_t lastChanges;  // WindowChangeCount() at the last tick
};
