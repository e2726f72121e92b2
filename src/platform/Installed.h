#pragma once

// A service reached through one global accessor (the dialogs, the address opener, ...): the real one by
// default, another one installed in its place, as tests do to answer dialogs without a modal loop.

#include <utility>

namespace platform {

/// The installation slot of the services of one interface.
template <typename Interface> class Installed
{
public:
    /// The service in force: the installed one, else a `Real` made on first use and kept to the end.
    template <typename Real> static Interface& current()
    {
        if (s_installed)
            return *s_installed;
        static Real real;
        return real;
    }

    /// Installs the service later calls of current() give (nullptr: the real one again); returns the previous
    /// installation. The caller keeps ownership.
    static Interface* install(Interface* service) { return std::exchange(s_installed, service); }

private:
    static inline Interface* s_installed = nullptr;
};

/// Installs a service for the lifetime of a scope and restores the previous installation after it.
template <typename Interface> class ScopedInstall
{
public:
    explicit ScopedInstall(Interface* service) : m_previous(Installed<Interface>::install(service)) {}
    ~ScopedInstall() { Installed<Interface>::install(m_previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Interface* m_previous;
};

} // namespace platform
