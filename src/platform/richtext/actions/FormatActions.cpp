// The Format menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/actions/TableEditing.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/languages/Languages.h"
#include "platform/ui/Dialogs.h"
#include "platform/files/RegularFile.h"

#include <QAction>
#include <QFile>
#include <QPainter>
#include <QTextTable>

namespace richtext {

namespace {

/// A cursor selecting the picture or horizontal line at the caret: the one selected, else the one just before
/// the caret, else the one just after it. A null cursor when there is none.
QTextCursor itemAt(const QTextCursor& caret)
{
    // An item is either a picture or a character whose format carries horizontal-line data.
    auto isItem = [](const QTextCharFormat& f) { return f.isImageFormat() || hlineInfoOf(f).has_value(); };
    QTextCursor c = caret;
    if (c.hasSelection()) {
        // Only a one-character selection can be an item; anything longer gives a null cursor.
        if (c.selectionEnd() - c.selectionStart() != 1)
            return {};
        // Re-selecting from the start puts the cursor's position after the character, because
        // charFormat reads the character just before the position, which would be outside a
        // backward selection.
        c.setPosition(c.selectionStart());
        c.setPosition(c.selectionStart() + 1, QTextCursor::KeepAnchor);
        return isItem(c.charFormat()) ? c : QTextCursor();
    }
    const int at = c.position();
    // The character before the caret is tried first, then the one after it.
    for (int start : {at - 1, at}) {
        // characterCount includes the final paragraph separator, which is skipped; for example,
        // with the text "ab" the count is 3, so start 2 gives 3 >= 3 and is passed over.
        if (start < 0 || start + 1 >= c.document()->characterCount())
            continue;
        c.setPosition(start);
        c.setPosition(start + 1, QTextCursor::KeepAnchor);
        if (isItem(c.charFormat()))
            return c;
    }
    return {};
}

} // namespace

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

    // Item Properties is left out of this list; updateFormatActions enables it.
    editing({rvActionBackground1, rvActionColor1, rvActionFillColor1});

    connect(rvActionBackground1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        QTextDocument& document = *m_editor->document();
        BackgroundInfo info = backgroundOf(document);
        BackgroundValues initial;
        initial.color = info.color;
        // The dialog only learns whether a picture exists, not which one.
        initial.withPicture = !info.picture.isEmpty();
        initial.placement = info.Placement;
        const std::optional<BackgroundValues> v = richDialogs().background(initial, Language);
        if (!v)
            return;
        info.color = v->color;
        info.Placement = v->placement;
        // Turning the picture off clears it, and keeping it on without a new file leaves the
        // current picture in place.
        if (!v->withPicture) {
            info.picture.clear();
        } else if (!v->pictureFile.isEmpty()) {
            QFile file;
            const PictureData picture =
                files::openRegularFile(file, v->pictureFile) ? readPictureData(file.readAll()) : PictureData();
            // An unreadable or undecodable file shows an error and returns before the document is
            // touched.
            if (picture.image.isNull()) {
                ui::dialogs().showError(
                    languages::text(Language, QStringLiteral("background.unreadable")).arg(v->pictureFile));
                return;
            }
            // addPicture stores the picture in the document and returns the name that the
            // background refers to.
            info.picture = addPicture(document, picture);
        }
        setBackground(document, info);
        // The viewport is asked to repaint so the new background is drawn.
        m_editor->viewport()->update();
    }));
    // Only the colour changes here; the picture and placement in info are written back as they
    // were read.
    connect(rvActionColor1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        QTextDocument& document = *m_editor->document();
        BackgroundInfo info = backgroundOf(document);
        const QColor initial = info.color == kNoColor ? QColor(Qt::white) : toQColor(info.color);
        if (const std::optional<QColor> chosen = ui::dialogs().chooseColor(initial)) {
            info.color = fromQColor(*chosen);
            setBackground(document, info);
        }
    }));
    connect(rvActionFillColor1, &QAction::triggered, this, ui::guardedSlot(this, &RVActionsResource::fillColor));
    connect(rvActionItemProperties1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        // A null cursor means no picture or line is next to the caret, and then nothing happens.
        QTextCursor item = itemAt(m_editor->textCursor());
        if (item.isNull())
            return;
        const QTextCharFormat format = item.charFormat();
        ItemValues initial;
        if (const std::optional<HLineInfo> line = hlineInfoOf(format)) {
            initial.isPicture = false;
            initial.line = *line;
        } else {
            const QTextImageFormat image = format.toImageFormat();
            const QImage picture = pictureImage(*m_editor->document(), image.name());
            initial.naturalSize = picture.size();
            // A width or height of zero or less means the format sets none, so the picture's
            // natural size is shown; for example, a 200x100 picture with width 0 and height 50
            // starts as 200 by 50.
            initial.width = image.width() > 0 ? qRound(image.width()) : picture.width();
            initial.height = image.height() > 0 ? qRound(image.height()) : picture.height();
            initial.align = pictureAlignOf(image);
        }
        const std::optional<ItemValues> v = richDialogs().itemProperties(initial, Language);
        // A cancelled dialog or unchanged values leave the document as it is, with no edit or undo
        // step.
        if (!v || *v == initial)
            return;
        QTextCharFormat changed;
        if (v->isPicture) {
            // A picture's new format starts from its old one, so its name and other properties
            // carry over.
            QTextImageFormat image = format.toImageFormat();
            image.setWidth(v->width);
            image.setHeight(v->height);
            setPictureAlign(image, static_cast<PictureAlign>(v->align));
            changed = image;
        } else {
            // A line keeps its format, and merge overwrites only the properties that the line data
            // sets.
            changed = format;
            changed.merge(toHLineFormat(v->line));
        }
        // The edit block makes the format change a single undo step.
        item.beginEditBlock();
        item.setCharFormat(changed);
        item.endEditBlock();
    }));
}

void RVActionsResource::fillColor()
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    const QTextCursor cursor = m_editor->textCursor();
    const tables::CellRange cells = tables::cellRange(cursor);
    FillColorValues initial;
    // Text and paragraphs are always offered; cells and the whole table are offered only when the
    // caret is in a table.
    initial.targets = {FillTarget::Text, FillTarget::Paragraphs};
    if (cells.table)
        initial.targets.insert(initial.targets.end(), {FillTarget::Cells, FillTarget::Table});
    // Offered first: the cells of a cell selection, else selected text, else the paragraphs.
    initial.target = cells.table && cells.count() > 1 ? FillTarget::Cells
                     : cursor.hasSelection()          ? FillTarget::Text
                                                      : FillTarget::Paragraphs;
    const RVStyle* style = m_editor->rvStyle();
    Color current = kNoColor;
    // The dialog starts from the current colour of the target offered first.
    switch (initial.target) {
    case FillTarget::Text:
        current = style->textStyle(m_editor->currentTextStyleNo()).BackColor;
        break;
    case FillTarget::Paragraphs:
        current = style->paraStyle(m_editor->currentParaStyleNo()).Background;
        break;
    // Only the Cells target reaches this branch, because the initial target is never Table, and
    // Cells is chosen only when cells.table is set.
    default:
        current = tables::cellInfo(cells.table, cells.table->cellAt(cells.row, cells.column)).Background;
    }
    initial.color = toQColor(current);
    const std::optional<FillColorValues> v = richDialogs().fillColor(initial, Language);
    if (!v)
        return;
    const Color color = fromQColor(v->color);
    switch (v->target) {
    case FillTarget::Text:
        fontConversion([color](FontInfo& w) { w.BackColor = color; });
        break;
    case FillTarget::Paragraphs:
        paraConversion([color](ParaInfo& w) { w.Background = color; });
        break;
    case FillTarget::Cells:
    case FillTarget::Table: {
        // The dialog could return a table target with no table, which ends here without changes.
        if (!cells.table)
            return;
        // The edit block on a copy of the cursor groups the table and cell changes into one undo
        // step.
        QTextCursor edit = cursor;
        edit.beginEditBlock();
        if (v->target == FillTarget::Table) {
            TableInfo t = tables::tableInfo(cells.table);
            t.Background = color;
            cells.table->setFormat(toTableFormat(t));
            applyColumnWidths(cells.table);
        } else {
            // Each cell in the range keeps its other cell properties; only its background is
            // replaced.
            tables::forEachCell(cells, [&](QTextTableCell& cell) {
                CellInfo c = tables::cellInfo(cells.table, cell);
                c.Background = color;
                tables::setCellInfo(cell, c);
            });
        }
        edit.endEditBlock();
        break;
    }
    }
}

void RVActionsResource::updateFormatActions(bool editable)
{
    // The action is enabled only when editing is allowed and a picture or line is at or next to
    // the caret.
    rvActionItemProperties1->setEnabled(editable && !itemAt(m_editor->textCursor()).isNull());
}

} // namespace richtext
