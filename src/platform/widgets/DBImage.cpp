/*
 * Shows a picture held in a field. displayField decodes the field's bytes once into m_picture, and
 * paintEvent draws that cached image: scaled into the contents area when stretching, otherwise at
 * its own size, centred and clipped. storeField does nothing, so the control never writes its
 * field.
 */
#include "DBImage.h"

#include "platform/db/Field.h"
#include "platform/pictures/BmpReader.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureError.h"
#include "platform/ui/HandlerGuard.h"

#include <QPainter>

namespace widgets {

DBImage::DBImage(QWidget* parent) : QFrame(parent), BoundControl(this)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void DBImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

QImage DBImage::decodePicture(const QByteArray& data)
{
    const pictures::ByteView bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                   static_cast<std::size_t>(data.size()));
    try {
        // JPEG is tried first through its own check; only then is data beginning with "BM" read as
        // a bitmap. Anything else falls through to a null image.
        if (pictures::JpegCodec::canRead(bytes))
            return pictures::JpegCodec::decode(bytes).bitmap.image();
        if (data.startsWith("BM"))
            return pictures::BmpReader::read(bytes).bitmap.image();
    } catch (const pictures::PictureError&) {
        // A damaged picture shows as no picture: moving through the rows must not stop at it.
    }
    return QImage();
}

void DBImage::displayField(db::Field* field)
{
    // A null field and undecodable data both leave m_picture null, and paintEvent then draws only
    // the frame.
    m_picture = field && !field->isNull() ? decodePicture(field->asBytes()) : QImage();
    update();
}

void DBImage::storeField(db::Field*) {}

void DBImage::paintEvent(QPaintEvent* event)
try {
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_picture);
    } else {
        QRect placed(QPoint(0, 0), m_picture.size());
        // An image larger than the area gets a negative top-left here, so the clip keeps the
        // drawing inside the frame.
        placed.moveCenter(area.center());
        painter.setClipRect(area);
        painter.drawImage(placed.topLeft(), m_picture);
    }
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

} // namespace widgets
