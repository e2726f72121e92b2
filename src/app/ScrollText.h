#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

/// A text that scrolls upwards without end, centred, while it is visible (the about page's text).
class ScrollText : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollText(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    /// Pixels from the top of the widget to the top of the text; falls by one pixel per step.
    int offset() const { return m_offset; }
    /// Moves the text up by one pixel; past its end it enters again from the bottom.
    void step();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int textHeight() const;

    QString m_text;
    int m_offset = 0;
    QBasicTimer m_timer;
};
