#pragma once

#include <QApplication>
#include <QIcon>
#include <QRect>
#include <QStyle>
#include <QToolButton>

/// Names a new control with its design name and puts it at its place on its parent.
template <typename C> C* placed(C* control, const char* name, const QRect& geometry)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

/// A small picture button without a caption, as the picture buttons of the record pages are: the icon of the
/// desktop theme, or Qt's standard icon when the theme has none, and its hint as the tool tip.
inline QToolButton* glyphButton(QWidget* parent, const char* name, const QRect& geometry, const char* themeIcon,
                                QStyle::StandardPixmap fallback, const char* hint)
{
    auto* button = placed(new QToolButton(parent), name, geometry);
    button->setIcon(QIcon::fromTheme(QLatin1String(themeIcon), QApplication::style()->standardIcon(fallback)));
    button->setToolTip(QLatin1String(hint));
    button->setAutoRaise(true);
    return button;
}
