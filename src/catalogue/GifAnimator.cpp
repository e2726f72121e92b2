/*
 * Constructs the GIF holder and loads GIF files into its frame count and first-frame bitmap.
 */
#include "GifAnimator.h"

#include "platform/pictures/GifReader.h"
#include "platform/pictures/PictureFormats.h"

GifAnimator::GifAnimator(const QString& name, QSize size, QObject* parent) : QObject(parent), m_size(size)
{
    setObjectName(name);
}

void GifAnimator::loadFromFile(const QString& path)
{
    const std::vector<std::uint8_t> data = pictures::PictureFormats::readFile(path);
    pictures::GifPicture gif = pictures::GifReader::read(pictures::ByteView(data));
    // These members are assigned only after readFile and read return, so a failure leaves the
    // earlier GIF in place.
    m_frameCount = gif.frameCount;
    m_frame = std::move(gif.bitmap);
}
