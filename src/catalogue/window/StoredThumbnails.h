#pragma once

#include <QObject>

class QGroupBox;
class QProgressBar;
class QScrollArea;
class QToolButton;
class SizeBox;
class TForm1;
class ThumbnailBrowserFrame;

namespace widgets {
class DBImage;
}

/// Stored thumbnails of the Files page: the group " Volume Thumbnail Builder" on "Scan operations" (DCPage14),
/// whose button "Build" stores a 250 x 250 JPEG thumbnail of every picture file of the selected volume in
/// TREEIMAGEFILES at the quality of the track bar ThumbQuality, and the stored-thumbnail browser on
/// "DB browser" (DBImages), which shows the stored thumbnails of the files lying directly in the selected node.
class StoredThumbnails : public QObject
{
    Q_OBJECT
public:
    /// Builds the builder group, the browser frame (setting form->sbDBImages) and the hidden DBTreeImageFile1,
    /// and connects the button, the track bar and the size boxes.
    explicit StoredThumbnails(TForm1* form);

    /// Binds DBTreeImageFile1 to dsPicsDBBrowser1; called once the data module exists.
    void BindDataControls();

    /// "Build": the thumbnails of the whole volume of the selected node, uncommitted, with ProgressBar1 showing
    /// the file being read. Lets no window message run. Nothing happens for a node without a volume.
    void aRxSpeedButton12Click(QObject* Sender);
    /// The track bar moved: lChoosedQuality shows its position.
    void ThumbQualityChange(QObject* Sender);
    /// Empties sbDBImages and fills it with a tile for every stored thumbnail whose TREEPID is the TREEID of
    /// ftbTree's current row, in TREEID order, letting window messages run after each tile.
    void ManageDBImageBrowser();

    void cbx2Click(QObject* Sender);
    void cbx4Click(QObject* Sender);
    void cbx6Click(QObject* Sender);
    void cbx2Change(QObject* Sender);
    void cbx4Change(QObject* Sender);
    void cbx6Change(QObject* Sender);

    QGroupBox* gbThumbnailBuilder; // " Volume Thumbnail Builder"
    QToolButton* aRxSpeedButton12; // "Build"
    QProgressBar* ProgressBar1;
    ThumbnailBrowserFrame* frame;
    QScrollArea* sbDBImages;
    QProgressBar* LoadingNodeDBImages;
    SizeBox* cbx2; // "x2"
    SizeBox* cbx4; // "x4"
    SizeBox* cbx6; // "x8"
    /// Never shown: holds the decoded picture of fqryPicsDBBrowser1's current row.
    widgets::DBImage* DBTreeImageFile1;

private:
    TForm1* m_form;
};
