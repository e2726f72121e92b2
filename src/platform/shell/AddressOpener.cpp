#include "AddressOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace shell {

QUrl addressUrl(const QString& text)
{
    // A scheme of two letters or more: a single letter would be a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(text).hasMatch())
        return QUrl(text);
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + text);
    if (text.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(text);
    return QUrl(text);
}

AddressOpener::~AddressOpener() = default;

bool DesktopAddressOpener::openAddress(const QString& text)
{
    return QDesktopServices::openUrl(addressUrl(text));
}

AddressOpener& addressOpener()
{
    return platform::Installed<AddressOpener>::current<DesktopAddressOpener>();
}

AddressOpener* installAddressOpener(AddressOpener* opener)
{
    return platform::Installed<AddressOpener>::install(opener);
}

} // namespace shell
