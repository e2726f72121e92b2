#pragma once

#include <QWidget>

namespace richtext {

class DBRichViewEdit;

/// A ruler over a rich-text editor, in centimetres from the text's left edge, with a marker at the left
/// indent of the paragraph at the caret. Dragging the marker changes the left indent of the selected
/// paragraphs by itself (a paragraph style found or appended in the editor's table), in steps of a
/// quarter centimetre; it never asks the editor's paragraph conversion handler.
class RVRuler : public QWidget
{
    Q_OBJECT
public:
    explicit RVRuler(QWidget* parent = nullptr);

    /// The editor the ruler follows.
    void setEditor(DBRichViewEdit* editor);

    /// Pixels of one centimetre on this screen.
    double pixelsPerCm() const;
    /// The x of a left indent (in pixels of the text) on the ruler.
    int indentToX(int indent) const;
    /// The left indent a drag to x gives, snapped to a quarter centimetre, never below 0.
    int xToIndent(int x) const;
    /// The left indent the marker shows.
    int markerIndent() const { return m_indent; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow();
    int textLeft() const;

    DBRichViewEdit* m_editor = nullptr;
    int m_indent = 0;
    bool m_dragging = false;
};

} // namespace richtext
