#pragma once

#include <QWidget>

/// The text editor window: created hidden at start, shown from the Texts page of the main window.
class TEditTexts : public QWidget
{
    Q_OBJECT
public:
    explicit TEditTexts(QWidget* parent = nullptr);
};

/// The single text editor window of the program.
extern TEditTexts* EditTexts;
