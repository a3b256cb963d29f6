#pragma once

// The "Game programs" setting on a first run, as the field shows it: World of Warcraft's client
// programs. Its own header, free of Qt, for the test tools that start from the first-run settings.

inline constexpr char kFirstRunGamePrograms[] =
    "Wow.exe, WowClassic.exe, WowClassicT.exe, WowClassicB.exe, WowT.exe, WowB.exe, Wow-64.exe";
