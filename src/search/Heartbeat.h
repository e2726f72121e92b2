#pragma once

#include <functional>

namespace search {

/// Called now and then while a search runs (between its statements, and every few hundred rows it handles):
/// the search lets no window messages run, and the window uses the calls to show that it is alive.
using Heartbeat = std::function<void()>;

/// Calls the heartbeat when there is one.
inline void beat(const Heartbeat& alive)
{
    if (alive)
        alive();
}

} // namespace search
