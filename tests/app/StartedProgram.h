#pragma once

#include "platform/ui/ScriptedDialogs.h"

#include <QString>

/// The program started as ProgramMain starts it, on the data folder TAMBRIX_DATA names, with scripted
/// dialogs: Form1, dmMain and EditTexts made, the main window shown (its first show done). Ends the
/// program again when it goes, which commits what is still open as the connections close.
class StartedProgram
{
public:
    StartedProgram();
    ~StartedProgram();

    /// True when the program objects were made (the tree database attached).
    bool started() const { return m_started; }
    ui::ScriptedDialogs dialogs;

private:
    ui::ScopedDialogs m_installed{&dialogs};
    bool m_started = false;
};

/// The value of a one-value select on a fresh copy of the shipped tree database.
QString shippedTreeValue(const QString& sql);
