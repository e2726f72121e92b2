#pragma once

#include <QColor>
#include <QObject>
#include <QSize>

/// A shape whose solid brush gives the fill colour of picture fitting. It is never shown.
class FillShape : public QObject
{
    Q_OBJECT
public:
    /// The colour "money green": red 192, green 220, blue 192.
    static QColor moneyGreen() { return QColor(192, 220, 192); }

    FillShape(const QString& name, QSize size, QColor brushColor, QObject* parent = nullptr);

    QSize size() const { return m_size; }
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(QColor color) { m_brushColor = color; }

private:
    QSize m_size;
    QColor m_brushColor;
};
