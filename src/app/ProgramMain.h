#pragma once

/// Program start up to the message loop: creates the main window (Form1), the data module (dmMain) and
/// the hidden text editor window (EditTexts), in this order. When the data folder cannot be prepared or
/// the data module cannot attach the tree database, shows the error box, frees what was made and returns
/// false: no window is shown. Needs the application object.
bool CreateProgramObjects();

/// Frees the windows and the data module made by CreateProgramObjects(). Closing the connections ends
/// their transactions by the default action (what is still open is committed).
void DestroyProgramObjects();

/// The program: the application object titled "TAMBRIX", CreateProgramObjects(), the main window shown
/// (its first show opens the databases), then the message loop. Returns the exit code when the loop ends.
/// The arguments are the process's, for the application object (platform options such as -platform).
int ProgramMain(int argc, char** argv);
