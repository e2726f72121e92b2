/*
 * Constructs the fill shape with its size, brush colour and object name.
 */
#include "FillShape.h"

FillShape::FillShape(const QString& name, QSize size, QColor brushColor, QObject* parent)
    : QObject(parent), m_size(size), m_brushColor(brushColor)
{
    setObjectName(name);
}
