/*
 * Checks how shell::addressUrl turns typed text into the URL to open. A leading www gets http and
 * a lower-cased host, and given schemes are kept. An absolute path becomes a file URL, while blank
 * text and a bare host pass through unchanged. Also checks that the installed opener receives the
 * text exactly as given.
 */
#include "platform/shell/AddressOpener.h"

#include <gtest/gtest.h>

TEST(AddressOpener, MakesTheUrlTheSystemOpens)
{
    struct Case
    {
        const char* text;
        const char* url;
    };
    const Case cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"WWW.Example.org/path?q=1", "http://www.example.org/path?q=1"},
        {"https://example.org/a b", "https://example.org/a b"},
        {"ftp://files.example.org/pub", "ftp://files.example.org/pub"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"/home/user/My Notes.txt", "file:///home/user/My Notes.txt"},
        {"   ", "   "},
        {"example.org", "example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::addressUrl(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.url)) << c.text;
}

TEST(AddressOpener, TheInstalledOpenerGetsTheTextUnchanged)
{
    shell::RecordingAddressOpener recorder;
    {
        // The recorder is the current opener only inside this block; once the block closes, the
        // last check shows it has been replaced again.
        const shell::ScopedAddressOpener installed(&recorder);
        shell::addressOpener().openAddress(QStringLiteral("  www.example.org "));
    }
    EXPECT_EQ(recorder.opened, QStringList({QStringLiteral("  www.example.org ")}));
    EXPECT_NE(&shell::addressOpener(), &recorder);
}
