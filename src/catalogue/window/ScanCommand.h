#pragma once

#include <QObject>

class QPushButton;
class TForm1;

/// The Scan command of the window: the tree's "Scan" button (aRxSpeedButton3), which the menu item
/// "Scan Location" and the button " Scan Location To Files Root Node" of the Files page "Scan operations"
/// click. It catalogues a picked folder under the Files root, then leaves the tree on the Files root,
/// opened.
class ScanCommand : public QObject
{
    Q_OBJECT
public:
    /// Places aLbSpeedButton212 on DCPage14 and connects both buttons to their handlers.
    explicit ScanCommand(TForm1* form);

    /// "Scan": the folder picker, the scan of the picked folder, then in every case commit-and-reopen and
    /// the Files root selected and expanded. The caption shows each item while the scan writes it.
    void aLbSpeedButton3Click(QObject* Sender);
    /// " Scan Location To Files Root Node": clicks "Scan".
    void aLbSpeedButton212Click(QObject* Sender);

    QPushButton* aLbSpeedButton212;

private:
    TForm1* m_form;
};
