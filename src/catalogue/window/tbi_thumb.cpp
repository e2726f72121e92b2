#include "tbi_thumb.h"

#include "platform/ui/HandlerGuard.h"

#include <QPainter>

tbi_thumb::tbi_thumb(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbi_thumb"));
    setGeometry(0, 0, 0, 0);
    // Every pixel is painted: the picture covers the tile.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void tbi_thumb::setPic(const JpegPicture& picture)
{
    JpegPicture taken = picture;
    taken.decode();
    fmypic = std::move(taken);
    update();
}

void tbi_thumb::paintEvent(QPaintEvent*)
try {
    QPainter painter(this);
    const QRect r = rect();
    if (fmypic.hasImage()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(r, fmypic.image());
    }
    // A sunken frame of two rings, from the outside in: black on the top and left, white on the right and bottom.
    for (int ring = 0; ring < 2; ++ring) {
        const int left = r.left() + ring;
        const int top = r.top() + ring;
        const int right = r.right() - ring;
        const int bottom = r.bottom() - ring;
        if (right < left || bottom < top)
            break;
        painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top)), Qt::black);
        painter.fillRect(QRect(QPoint(left, top), QPoint(left, bottom - 1)), Qt::black);
        painter.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), Qt::white);
        painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), Qt::white);
    }
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}
