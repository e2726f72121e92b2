#pragma once

#include <functional>

namespace ui {

/// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread and in every thread it starts afterwards, so that
/// no library thread is interrupted by them and no library handler takes them. Call first thing in main().
void blockTerminationSignals();

/// Runs `handler` in the event loop when the process receives SIGTERM, SIGINT or SIGHUP (a session ending,
/// `kill`, Ctrl+C), so that the program can close its window the normal way. Needs
/// blockTerminationSignals() to have run before any other thread started, and the application object.
void onTerminationSignal(std::function<void()> handler);

} // namespace ui
