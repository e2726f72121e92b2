#pragma once

#include <QWidget>

class QTextEdit;

namespace richtext {

/// Dotted lines over the cells of borderless tables, so that their cells can be seen while editing. Lies over the
/// editor's viewport, lets every mouse event through and is never part of the document.
class TableGridOverlay : public QWidget
{
    Q_OBJECT
public:
    /// Lines of `style` (dotted, or solid where the settings ask for it).
    explicit TableGridOverlay(QTextEdit* editor, Qt::PenStyle style = Qt::DotLine);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* m_editor;
    /// The editor's viewport, kept: while the editor is destroyed it must not be asked for it.
    QWidget* m_viewport;
    Qt::PenStyle m_style;
};

} // namespace richtext
