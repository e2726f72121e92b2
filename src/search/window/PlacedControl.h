#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

/// Names a new control with its design name and puts it at its place on its parent.
template <typename C> C* placed(C* c, const char* name, const QRect& geometry)
{
    c->setObjectName(QLatin1String(name));
    c->setGeometry(geometry);
    return c;
}

/// A caption at its place.
inline QLabel* placedLabel(QWidget* parent, const char* caption, const QRect& geometry)
{
    auto* l = new QLabel(QLatin1String(caption), parent);
    l->setGeometry(geometry);
    return l;
}
