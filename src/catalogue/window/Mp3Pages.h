#pragma once

#include <QObject>

class QGroupBox;
class QProgressBar;
class QPushButton;
class TForm1;

namespace widgets {
class DBGrid;
}

/// The MP3 tags of the Files page: the group "Volume MP3 Tag Scanner" on "Scan operations", whose button
/// stores the ID3v1 tags of every MP3 file of the selected volume, and the grid of "MP3 tags", which shows
/// the stored tags of the files directly in the selected node.
class Mp3Pages : public QObject
{
    Q_OBJECT
public:
    /// Builds the group onto DCPage14 and the grid onto DCPage15, and connects the buttons.
    explicit Mp3Pages(TForm1* form);

    /// Binds the grid to the data module's dsMP3ID3V11; called once the data module exists.
    void BindDataControls();

    /// "Scan Id3v1 Tags": reads the tags of the volume's MP3 files into TREEMP3ID3V11, uncommitted, showing
    /// its progress in pbMP3Scan.
    void bScanId3v1Click(QObject* Sender);
    /// "New SCAN !!", hidden: does nothing.
    void bScanId3v2Click(QObject* Sender);

    QGroupBox* LMDGroupBox44; // "Volume MP3 Tag Scanner"
    QProgressBar* pbMP3Scan;
    QPushButton* bScanId3v1; // "Scan Id3v1 Tags"
    QPushButton* bScanId3v2; // "New SCAN !!", hidden
    widgets::DBGrid* DBGrid12;
};
