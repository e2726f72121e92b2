#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace richtext {

class DBRichViewEdit;
struct ParaInfo;

/// A ruler over a rich-text editor, in centimetres from the page's left margin (the text's left edge), with
/// the page's margins shaded. It shows the indents of the paragraph at the caret (first line on top, left
/// and right below) and its tab stops, followed by the default tab stops. Dragging a marker changes the
/// indent of the selected paragraphs, in steps of a quarter centimetre; a click on the ruler sets a tab
/// stop there, a tab stop dragged along moves, dragged off the ruler goes. The changes are paragraph styles
/// found or appended in the editor's table as one editing step; the editor's paragraph conversion handler
/// is never asked.
class RVRuler : public QWidget
{
    Q_OBJECT
public:
    explicit RVRuler(QWidget* parent = nullptr);

    /// The editor the ruler follows. Its default tab distance becomes the ruler's default tab width.
    void setEditor(DBRichViewEdit* editor);
    /// Where the ruler takes its texts (hints of the markers) by key; English until set.
    void setTexts(std::function<QString(const QString& key)> texts);

    // ---- settings, in centimetres
    double LeftMargin = 2.54;
    double RightMargin = 2.54;
    double TopMargin = 2.54;
    double BottomMargin = 2.54;
    double DefaultTabWidth = 1.27;
    /// The page is as wide as the default printer's paper (A4 where there is no printer).
    bool UseDefaultPrinterWidth = true;

    /// The page's width in centimetres.
    double pageWidth() const;
    /// Pixels of one centimetre on this screen.
    double pixelsPerCm() const;
    /// The width of the text between the margins, in pixels.
    int textWidth() const;
    /// The x on the ruler of a length (pixels of the text) from the text's left edge.
    int lengthToX(int length) const;
    /// The length from the text's left edge that a drag to x gives, snapped to a quarter centimetre.
    int xToLength(int x) const;

    /// What the ruler shows of the paragraph at the caret.
    int leftIndent() const { return m_left; }
    int firstIndent() const { return m_first; }
    int rightIndent() const { return m_right; }
    /// The paragraph's tab stops, from its left indent.
    const std::vector<int>& tabs() const { return m_tabs; }

    /// The parts of the ruler a mouse press may take.
    enum class Part
    {
        None,
        FirstIndent,
        LeftIndent,
        RightIndent,
        Tab
    };
    /// The part at a point (for a tab stop, `tab` is set to its index).
    Part partAt(const QPoint& point, int* tab = nullptr) const;
    /// The x of each part's marker.
    int firstIndentX() const { return lengthToX(m_left + m_first); }
    int leftIndentX() const { return lengthToX(m_left); }
    int rightIndentX() const { return lengthToX(textWidth() - m_right); }
    /// The y of the rows the markers sit on: first-line indent on top, the others at the bottom.
    int topRowY() const { return 3; }
    int bottomRowY() const { return height() - 4; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow();
    int textLeft() const;
    /// A length snapped to a quarter centimetre.
    int snapped(int length) const;
    /// Applies `change` to the paragraph styles of the selected paragraphs.
    void applyToParagraphs(const std::function<void(ParaInfo&)>& change);
    void setDefaultTabDistance();

    DBRichViewEdit* m_editor = nullptr;
    std::function<QString(const QString&)> m_texts;
    int m_left = 0;
    int m_first = 0;
    int m_right = 0;
    std::vector<int> m_tabs;
    Part m_dragging = Part::None;
    int m_dragTab = -1;
    bool m_dragOff = false;
};

} // namespace richtext
