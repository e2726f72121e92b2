#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class ScrollText;

/// The about page: the scrolling text, the "Powered By" frame and the maker's logo.
class AboutPage : public QWidget
{
    Q_OBJECT
public:
    /// Fills `page` (DCPage4).
    explicit AboutPage(QWidget* page);

    ScrollText* frmh_st;
    QGroupBox* PoweredBy;
    QLabel* Label69;
};
