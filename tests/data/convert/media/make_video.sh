#!/bin/sh
# Makes the video fixture with an independent tool (GStreamer's
# gst-launch-1.0 from Debian's gstreamer1.0-tools, needed here only): two
# seconds of the test pattern at 64 x 48 pixels and 15 frames a second,
# Motion JPEG in an AVI file, which the test packages' GStreamer plugins
# (base and good) play.
set -e
cd "$(dirname "$0")"
gst-launch-1.0 -q videotestsrc num-buffers=30 pattern=smpte \
    ! video/x-raw,width=64,height=48,framerate=15/1 \
    ! jpegenc quality=25 ! avimux ! filesink location=clip.avi
