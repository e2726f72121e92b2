// libFuzzer target for the stored document reader: a document is read (its pictures decoded for inputs of odd
// length), and what is read is built into an editor's document, captured and written again. Reading may refuse
// its input with DocumentError; anything else (a crash, an overrun, a leak, another exception, a hang, memory
// beyond the limit) is a finding.

#include "platform/pictures/PictureLimits.h"
#include "platform/richtext/format/DocumentFormat.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // Small limits on pictures keep every input fast, as for the picture readers; the checks are the same at any
    // size.
    pictures::setPictureLimits(pictures::PictureLimits{std::int64_t(1) << 22, std::int64_t(1) << 26});
    // The font database fills its caches once, on first use: not in the middle of the first input's leak check.
    QTextDocument warm;
    warm.setPlainText(QStringLiteral("warm"));
    warm.size();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    try {
        const richtext::RichDocument read =
            size % 2 ? richtext::DocumentFormat::read(input) : richtext::DocumentFormat::readStructure(input);
        richtext::RVStyle table;
        QTextDocument document;
        richtext::DocumentFormat::insertMerged(read, document, table);
        richtext::DocumentFormat::write(richtext::DocumentFormat::capture(document, table, read.properties));
    } catch (const richtext::DocumentError&) {
        // refused: the expected way out for a document that lies
    }
    return 0;
}
