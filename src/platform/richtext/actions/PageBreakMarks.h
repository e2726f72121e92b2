#pragma once

#include <QPageLayout>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QTextEdit;

namespace richtext {

/// Marks over an editor where the printed pages will break: a dashed line above the text that begins each
/// page after the first. Lies over the editor's viewport, lets every mouse event through and is never part of
/// the document. The pages are laid out again on a copy a moment after the text stops changing; a document
/// too long to lay out again within a keystroke's time (kRelayoutLimit characters) is laid out when the editor
/// is shown, and its marks go while it is changed.
class PageBreakMarks : public QWidget
{
    Q_OBJECT
public:
    /// `page` gives the page layout the document is printed with.
    PageBreakMarks(QTextEdit* editor, std::function<QPageLayout()> page);

    /// The document positions at which the pages after the first begin, as last laid out.
    const std::vector<int>& pageStarts() const { return m_starts; }
    /// Lays the pages out now.
    void layOut();

    /// The longest document, in characters, laid out again while the text is edited (about a tenth of a
    /// second's work).
    static constexpr int kRelayoutLimit = 400000;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();

    QTextEdit* m_editor;
    /// The editor's viewport, watched; kept so that the filter never asks the editor for it while the editor
    /// is being destroyed (its QTextEdit part is gone by then).
    QWidget* m_viewport;
    std::function<QPageLayout()> m_page;
    std::vector<int> m_starts;
    QTimer m_pending;
};

} // namespace richtext
