#pragma once

#include <QCheckBox>

/// A size box of a thumbnail browser ("x2", "x4", "x8"). toggled() reports every change of its checked state,
/// made by the user or by the program; mouseClicked() follows only a mouse click that toggled it, after the
/// toggled() report. Space on a focused box toggles it with toggled() alone, so with the keyboard the user can
/// leave a group with none or several boxes checked.
class SizeBox : public QCheckBox
{
    Q_OBJECT
public:
    SizeBox(const QString& caption, QWidget* parent = nullptr);

signals:
    void mouseClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
