/*
 * Fills a thumbnail browser's scroll box. Tiles are tbi_thumb widgets parented to the scroll
 * area's content widget, which is created on demand and resized by hand to enclose them. Clearing
 * deletes the tiles and shrinks the content widget to zero.
 */
#include "ThumbnailBox.h"

#include "tbi_thumb.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollArea>

#include <algorithm>
#include <memory>

namespace {

QWidget* content(QScrollArea* box)
{
    if (!box->widget()) {
        auto* widget = new QWidget;
        widget->setObjectName(box->objectName() + QStringLiteral("Content"));
        widget->resize(0, 0);
        box->setWidget(widget);
    }
    return box->widget();
}

} // namespace

void ClearThumbnailBox(QScrollArea* box)
{
    QWidget* inside = content(box);
    // Only direct children are taken, because deleting a tile also deletes its own children.
    const QList<QWidget*> controls = inside->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls)
        delete control;
    inside->resize(0, 0);
}

void PlaceThumbnailTile(QScrollArea* box, const JpegPicture& picture, QAbstractButton* b2, QAbstractButton* b4,
                        QAbstractButton* b8, catalogue::ThumbnailCursor& cursor)
{
    QWidget* inside = content(box);
    // The tile is held in a unique_ptr until it has a parent, so a picture that fails to decode in
    // setPic leaves no tile behind.
    auto tile = std::make_unique<tbi_thumb>();
    tile->setPic(picture);
    const catalogue::ThumbnailPlacement placed =
        catalogue::PlaceThumbnail({b2->isChecked(), b4->isChecked(), b8->isChecked()}, cursor);
    tile->setParent(inside);
    tile->setGeometry(QRect(placed.position, placed.size));
    tile->show();
    // The content grows to hold every tile, so the scroll box scrolls to the last row.
    const QRect area = tile.release()->geometry();
    inside->resize(std::max(inside->width(), area.right() + 1), std::max(inside->height(), area.bottom() + 1));

    QCoreApplication::processEvents();
}
