#pragma once

#include <QObject>
#include <QPoint>

#include <utility>

namespace richtext {

class DBRichViewEdit;

/// Shows the link under the mouse in the hover colour of the editor's style table, as a mark over the view:
/// the document is not changed. Owned by the editor.
class LinkHover : public QObject
{
    Q_OBJECT
public:
    explicit LinkHover(DBRichViewEdit* editor);

    /// The document range of the link shown in the hover colour; empty when none.
    std::pair<int, int> hovered() const { return m_range; }
    /// Marks the link at a point of the editor's viewport (none: nothing there).
    void hoverAt(const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark(std::pair<int, int> range);

    DBRichViewEdit* m_editor;
    /// The editor as a widget, kept to tell whether it is still whole (its viewport's last events come while
    /// the editor is destroyed).
    QWidget* m_widget;
    std::pair<int, int> m_range{0, 0};
};

} // namespace richtext
