// The view commands: settings of how the editor shows the document, never stored with it.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/actions/PageBreakMarks.h"
#include "platform/richtext/editor/DBRichViewEdit.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

namespace richtext {

void RVActionsResource::createViewActions()
{
    rvActionShowSpecialCharacters1 = add("rvActionShowSpecialCharacters1", true);
    rvActionShowSpecialCharacters1->setIcon(themedIcon(QStringLiteral("format-show-marks"), [](QPainter& p) {
        draw::letters(p, QRectF(3, 1, 10, 14), QString(QChar(0x00B6)), true);
        p.drawPoint(QPointF(1.5, 14));
        p.drawPoint(QPointF(14.5, 14));
    }));
    connect(rvActionShowSpecialCharacters1, &QAction::toggled, this, ui::guardedSlot([this] {
        applyViewSettings();
        emit viewChanged();
    }));
}

void RVActionsResource::applyViewSettings()
{
    if (!m_editor)
        return;
    // Tabs, spaces and paragraph ends drawn as marks: an option of the layout, not of the text.
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
                                     QTextOption::ShowDocumentTerminator;
    QTextDocument* document = m_editor->document();
    QTextOption option = document->defaultTextOption();
    const QTextOption::Flags flags =
        rvActionShowSpecialCharacters1->isChecked() ? option.flags() | marks : option.flags() & ~marks;
    if (flags != option.flags()) {
        option.setFlags(flags);
        document->setDefaultTextOption(option);
    }
    // Where the printed pages will break, marked over the editor.
    const bool marked = m_pageBreaks && m_pageBreaks->parent() == m_editor;
    if (ControlPanel.ShowSoftPageBreaks && !marked) {
        delete m_pageBreaks;
        m_pageBreaks = new PageBreakMarks(m_editor, [this] { return printer().pageLayout(); });
    } else if (!ControlPanel.ShowSoftPageBreaks) {
        delete m_pageBreaks;
    }
}

} // namespace richtext
