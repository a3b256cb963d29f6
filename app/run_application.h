#pragma once

// Runs the Qt application with the main window, from the creation of the application object to
// its destruction; returns when the user has closed the window.
void RunApplication(int& argc, char** argv);
