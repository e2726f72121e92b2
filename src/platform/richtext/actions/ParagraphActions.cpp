// The Paragraph menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>

namespace richtext {

void RVActionsResource::createParagraphActions()
{
    rvActionAlignLeft1 = add("rvActionAlignLeft1", true);
    rvActionAlignCenter = add("rvActionAlignCenter", true);
    rvActionAlignRight1 = add("rvActionAlignRight1", true);
    rvActionAlignJustify1 = add("rvActionAlignJustify1", true);
    rvActionIndentInc1 = add("rvActionIndentInc1");
    rvActionIndentDec1 = add("rvActionIndentDec1");
    rvActionParaColor1 = add("rvActionParaColor1");
    setIcons({
        {rvActionAlignLeft1, "format-justify-left"},
        {rvActionAlignCenter, "format-justify-center"},
        {rvActionAlignRight1, "format-justify-right"},
        {rvActionAlignJustify1, "format-justify-fill"},
        {rvActionIndentInc1, "format-indent-more"},
        {rvActionIndentDec1, "format-indent-less"},
    });
    m_alignment = new QActionGroup(this);
    for (QAction* a : {rvActionAlignLeft1, rvActionAlignCenter, rvActionAlignRight1, rvActionAlignJustify1})
        m_alignment->addAction(a);

    const std::pair<QAction*, int> alignments[] = {
        {rvActionAlignLeft1, 0}, {rvActionAlignRight1, 1}, {rvActionAlignCenter, 2}, {rvActionAlignJustify1, 3}};
    for (auto [action, alignment] : alignments)
        connect(action, &QAction::triggered, this,
                [this, a = alignment] { paraConversion([a](ParaInfo& w) { w.Alignment = a; }); });
    connect(rvActionIndentInc1, &QAction::triggered, this,
            [this] { paraConversion([](ParaInfo& w) { w.LeftIndent += 24; }); });
    connect(rvActionIndentDec1, &QAction::triggered, this,
            [this] { paraConversion([](ParaInfo& w) { w.LeftIndent = std::max(0, w.LeftIndent - 24); }); });
    connect(rvActionParaColor1, &QAction::triggered, this, [this] {
        if (!m_editor)
            return;
        const ParaInfo& p = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo());
        const QColor initial = p.Background == kNoColor ? QColor(Qt::white) : toQColor(p.Background);
        if (const std::optional<QColor> c = ui::dialogs().chooseColor(initial))
            paraConversion([c](ParaInfo& w) { w.Background = fromQColor(*c); });
    });
}

} // namespace richtext
