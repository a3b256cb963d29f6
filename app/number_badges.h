#pragma once

// The small number on each game window: a frameless window of the program's own at the top-left
// corner of the game's client area, that never takes the focus or a click, owned by its game
// window so that the system stacks it just above that window and nothing else: whatever covers
// the game covers it too.
//
// Threading model: GUI thread only; followed at the status tick, and as soon as the system tells
// that windows changed.

#include <QObject>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <map>
#include <memory>

#include "switching/game_windows.h"

class NumberBadge : public QWidget {
public:
    // `game` stands for the game window (QWindow::fromWinId): the toolkit names it the badge's
    // owner as it shows the badge, where it can (on X11 as WM_TRANSIENT_FOR, before the window
    // manager first sees the badge).
    explicit NumberBadge(QWindow* game);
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
    ~NumberBadges();
    // One badge per game window of `numbered` (number 1 first) that is on the screen; badges of
    // windows that went are closed. With `switchingPaused` each says so.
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
    void follow(const GameWindowList& numbered, bool switchingPaused);
    void clear();
    std::size_t count() const { return badges.size(); }

private:
    struct Badge {
        std::unique_ptr<QWindow> game;  // outlives the widget, which names it its owner
        std::unique_ptr<NumberBadge> widget;
        platform::Point corner{-1, -1};
        // Ticks after it appeared during which it is checked to be where it was put: a window
        // system may still place a new window on its own.
        int placementChecks = 0;
    };
    // The system told of a change: the badges look where their windows are as soon as the event
    // loop has delivered the rest of the system's news, not at the next tick.
    static void WindowsChanged(void* context) noexcept;
    void followChanges();
    // Places the badges of `shown`: with `fullLook` reads where every window is, else only the one
    // in front (where the system tells nothing).
    void place(bool fullLook, platform::WindowHandle front);
    void dropBadgesOfGoneWindows(const GameWindowList& numbered);
    Badge& badgeFor(platform::WindowHandle window, std::size_t index);
    std::map<platform::WindowHandle, Badge> badges;
    GameWindowList shown;  // the numbering of the last tick
    bool paused = false;
    QObject changesReceiver;  // where a followChanges call is queued
    std::atomic<bool> changesQueued{false};  // set where the notices are delivered
    platform::WindowHandle lastFront = 0;
    std::uint32_t lastMoves;  // ArrangementMoves() at the last tick
    unsigned ticksSinceMoves = 0;
    std::uint32_t lastChanges;  // WindowChangeCount() at the last look
};
