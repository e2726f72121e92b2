// Replays the inputs that once made a reader crash, leak, hang or run out of memory under the fuzzer
// (bench/fuzz/run.sh): every reader must now read each of them or refuse it with PictureError.

#include "platform/pictures/GifReader.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFormats.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace pictures;

namespace {

TEST(CorpusReplayTest, EveryReaderReadsOrRefusesEveryInput)
{
    std::vector<const PictureFormat*> readers = PictureFormats::contentOrder();
    for (const char* extension : {"bmp", "ico", "jpg", "cut"})
        readers.push_back(PictureFormats::findByExtension(extension));
    ReadOptions reduced;
    reduced.shownSize = [](QSize) { return QSize(250, 250); };

    const QFileInfoList inputs = QDir(QStringLiteral(TAMBRIX_PICTURE_CORPUS)).entryInfoList(QDir::Files);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QFileInfo& input : inputs) {
        SCOPED_TRACE(input.fileName().toStdString());
        const std::vector<std::uint8_t> bytes = PictureFormats::readFile(input.filePath());
        const ByteView data(bytes);
        for (const PictureFormat* reader : readers) {
            for (const ReadOptions& options : {ReadOptions(), reduced}) {
                try {
                    reader->read(data, options);
                } catch (const PictureError&) {
                }
            }
        }
        try {
            GifReader::read(data);
        } catch (const PictureError&) {
        }
        try {
            if (const PictureFormat* found =
                    PictureFormats::findByContent(data.first(std::min(data.size(), PictureFormats::kHeadSize))))
                found->read(data, {});
        } catch (const PictureError&) {
        }
    }
}

} // namespace
