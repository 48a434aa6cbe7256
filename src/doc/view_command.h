#pragma once
// The media commands (view_cmd) the document and the lists hand to the
// text pane's player; the pane resets view_cmd to kViewCmdNone when done.

namespace doc {

enum ViewCommand : int {
    kViewCmdNone = 0,
    kMediaStepBack = 1,       // Left: seek back while playing, step while paused
    kMediaStepForward = 2,
    kMediaPlayPause = 3,      // key B
    kMediaPlayStop = 4,       // key P, Space, the font toggle
    kMediaZoomOut = 5,
    kMediaZoomIn = 6,
    kMediaJumpBack = 7,       // Ctrl+Left
    kMediaJumpForward = 8,
    kMediaMarkPoint = 9,      // key I: the A-B point
    kMediaRepeat = 10,        // copy the document's wrap into the repeat flag
    kMediaSeekBack = 21,
    kMediaSeekForward = 22,
    kMediaRecordToggle = 31,
    kMediaRecordWave = 32,
    kMediaVolumeDown = 41,
    kMediaVolumeUp = 42,
    kMediaStop = 51,
    kMediaPlayNamed = 52,     // open and play the medium named by media_arg
    kMediaPause = 53,
    kMediaResume = 54,
    kMediaTimerRestart = 55,  // while a key macro runs: restart the position timer
    kMediaTimerStop = 56,
    kMediaClose = 89,
    // 91 to 299: seek to a point along the medium's length (the position
    // bar of the status strip).
    kMediaSeekPointFirst = 91,
    kMediaSeekPointLast = 299,
};

}  // namespace doc
