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
    // One badge per game window of `numbered` (number 1 first) that is on the screen; badges of
    // windows that went are closed. With `paused` each says so.
    void follow(const GameWindowList& numbered, bool paused);
    void clear();
    std::size_t count() const { return badges.size(); }

private:
    struct Badge {
        std::unique_ptr<NumberBadge> widget;
        platform::Point corner{-1, -1};
    };
    std::map<platform::WindowHandle, Badge> badges;
    platform::WindowHandle lastFront = 0;
};
