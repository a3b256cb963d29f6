#pragma once

// How the form meets the screen: its fixed pixel geometry and its font scale together, by the
// screen's own factor, so that the form looks the same at every display scale, only larger.

// Before the application object exists.
void PrepareDisplayScaling();

// Once the application object exists: the font the form is laid out for.
void UseFormFont();
