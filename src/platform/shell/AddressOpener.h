#pragma once

#include "platform/Installed.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace shell {

/// The URL the system opens for an address text: text with a scheme ("https://...", "mailto:...") as
/// given; a bare web address ("www.example.org") as an http address; an absolute path as a local file;
/// anything else unchanged.
QUrl addressUrl(const QString& text);

/// Opens an address with the system's default handler (a web address in the default browser).
/// Tests install a recording opener instead of the desktop's.
class AddressOpener
{
public:
    virtual ~AddressOpener();
    /// Hands the text to the system; false when the system could not open it (no message is shown).
    virtual bool openAddress(const QString& text) = 0;
};

/// The desktop's opener: QDesktopServices::openUrl(addressUrl(text)).
class DesktopAddressOpener : public AddressOpener
{
public:
    bool openAddress(const QString& text) override;
};

/// An opener for tests: records every text handed to it and opens nothing.
class RecordingAddressOpener : public AddressOpener
{
public:
    bool openAddress(const QString& text) override
    {
        opened << text;
        return true;
    }
    QStringList opened;
};

/// The opener in force: the installed one, or the desktop's.
AddressOpener& addressOpener();
/// Installs the opener later calls use (nullptr: the desktop's again); returns the previous one.
AddressOpener* installAddressOpener(AddressOpener* opener);
/// Installs an opener for the lifetime of a scope and restores the previous one after it.
using ScopedAddressOpener = platform::ScopedInstall<AddressOpener>;

} // namespace shell
