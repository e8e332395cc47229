// Timecode packets to and from the base library's timecode and time base.
#include "ancillarydata_timecode.h"
#include "system/zuktimebase.h"
#include "system/zuktimecode.h"

ZUKAncillaryData_Timecode_Format ZUKAncillaryData_Timecode::GetTimecodeFormatFromTimeBase(const ZUKTimeBase& timeBase) {
  int64_t scale = 0, duration = 0;
  timeBase.GetFrameRate(scale, duration);
  return GetTimecodeFormatFromFrameRate(scale, duration);
}

ZUKStatus ZUKAncillaryData_Timecode::SetTimecode(const ZUKTimeCode& timecode, const ZUKTimeBase& timeBase,
                                                 bool isDropFrame) {
  // Read the time with one frame number per frame (0-49 at 50 fps, 0-59 at 59.94): the packet
  // itself splits a frame pair into frame digits and the field ID flag.
  ZUKTimeCode perFrame(timecode.QueryFrame());
  perFrame.SetFramePairs(false);
  u32 hours = 0, minutes = 0, seconds = 0, frames = 0;
  perFrame.QueryHmsf(hours, minutes, seconds, frames, timeBase, isDropFrame);
  const ZUKAncillaryData_Timecode_Format format = GetTimecodeFormatFromTimeBase(timeBase);
  // A time the packet cannot hold is refused and leaves the packet as it was.
  const ZUKStatus status = SetTime(format, hours, minutes, seconds, frames);
  if (status < 0) return status;
  return SetDropFrameFlag(isDropFrame, format);
}

ZUKStatus ZUKAncillaryData_Timecode::GetTimecode(ZUKTimeCode& timecode, ZUKTimeBase& timeBase) const {
  const ZUKAncillaryData_Timecode_Format format = GetTimecodeFormatFromTimeBase(timeBase);
  u32 hours = 0, minutes = 0, seconds = 0, frames = 0;
  GetTime(format, hours, minutes, seconds, frames);
  bool dropFrame = false;
  GetDropFrameFlag(dropFrame, format);
  ZUKTimeCode perFrame;
  perFrame.SetFramePairs(false);
  perFrame.SetHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);
  timecode.Set(perFrame.QueryFrame());  // the caller's frame-pair setting stays
  return ZUK_STATUS_SUCCESS;
}
