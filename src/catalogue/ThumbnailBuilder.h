#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class PictureFiles;

namespace catalogue {

/// What the volume thumbnail builder tells its progress bar (ProgressBar1): the maximum once (the number of
/// picture files), then the number of each file as it is handled, and 0 at the end.
struct ThumbnailBuildProgress
{
    std::function<void(int)> setMaximum;
    std::function<void(int)> setPosition;
};

/// The work of "Build": for every picture file of the volume of dmMain->ftbVolumes (the volume of the selected
/// tree node), loads the file from its disk path into `pictures`' ImageSquare and stores the fitted 250 x 250
/// picture as a JPEG stream of `quality` in TREEIMAGEFILES, replacing the file's earlier rows. Runs on
/// dmMain->fqryAny (the files) and dmMain->IBQuery2 (the writes); nothing is committed and no window message is
/// let run. Does nothing when the selected node has no volume. A file that cannot be read gets no new row and
/// keeps what it had; database errors end the build at that file and pass to the caller.
void BuildVolumeThumbnails(PictureFiles& pictures, int quality, const ThumbnailBuildProgress& progress);

/// Replaces the stored thumbnail of file `treeId` (in folder `treePid`) by the JPEG stream `jpeg`, through
/// dmMain->IBQuery2, in the open blobs transaction.
void StoreThumbnail(const QString& treeId, const QString& treePid, const QByteArray& jpeg);

} // namespace catalogue
