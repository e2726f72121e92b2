#pragma once

#include <QString>

#include <functional>

namespace catalogue {

/// What the tag scan tells its progress bar (pbMP3Scan): the maximum once, then each position.
struct Mp3ScanProgress
{
    std::function<void(int)> setMaximum;
    std::function<void(int)> setPosition;
};

/// The work of "Scan Id3v1 Tags" (bScanId3v1Click): for every file of the volume of dmMain->ftbVolumes
/// whose name ends in ".MP3" in any letter case, reads the ID3v1 tag of the file on disk and replaces the
/// file's row of TREEMP3ID3V11 through dmMain->IBQuery2, then refreshes the tag grid's dataset so that the
/// selected node's tags show. Nothing is committed. Does nothing when the current tree row has no volume.
/// Database errors end the scan and pass to the caller.
void ScanVolumeId3v1Tags(const Mp3ScanProgress& progress);

} // namespace catalogue
