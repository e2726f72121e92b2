// The Format menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/editor/DBRichViewEdit.h"

#include <QAction>
#include <QPainter>

namespace richtext {

void RVActionsResource::createFormatActions()
{
    rvActionBackground1 = add("rvActionBackground1");
    rvActionColor1 = add("rvActionColor1");
    rvActionFillColor1 = add("rvActionFillColor1");
    rvActionItemProperties1 = add("rvActionItemProperties1");

    rvActionBackground1->setIcon(themedIcon({}, [](QPainter& p) {
        p.fillRect(QRectF(1.5, 2.5, 13, 11), QColor(0xbb, 0xde, 0xfb));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawPolyline(QPolygonF({{2, 13}, {6, 8}, {9, 11}, {11, 9}, {14, 13}}));
    }));
    rvActionColor1->setIcon(themedIcon({}, [](QPainter& p) {
        p.fillRect(QRectF(1.5, 2.5, 13, 11), QColor(0xff, 0xf5, 0x9d));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        draw::textLines(p, QRectF(4, 5.5, 8, 5), 3);
    }));
    rvActionFillColor1->setIcon(themedIcon({}, [](QPainter& p) {
        p.fillRect(QRectF(1, 11, 14, 4), QColor(0xff, 0xd5, 0x4f));
        QPolygonF bucket({{3, 6}, {8, 1.5}, {13, 6}, {8, 10.5}});
        p.drawPolygon(bucket);
        p.drawLine(QPointF(3, 6), QPointF(13, 6));
    }));
    rvActionItemProperties1->setIcon(themedIcon(QStringLiteral("document-properties"), [](QPainter& p) {
        p.drawRect(QRectF(1.5, 1.5, 10, 8));
        p.drawPolyline(QPolygonF({{2, 9}, {5, 5}, {8, 8}, {11, 6}}));
        p.setBrush(p.pen().color());
        p.drawEllipse(QPointF(12, 12), 3, 3);
    }));

    // Not working yet: enabled as they gain their handlers.
    for (QAction* a : {rvActionBackground1, rvActionColor1, rvActionFillColor1, rvActionItemProperties1})
        a->setEnabled(false);
}

} // namespace richtext
