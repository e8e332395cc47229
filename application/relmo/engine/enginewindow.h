#pragma once

// Keys of the "StreamsDataWindow" record in which a channel's sink (a tile)
// answers the preview thread: the sink's handle, the picture's size and
// pixel code, whether previews are on, and whether nobody watches them (a
// flag, false unless the sink sets it; the preview thread then makes no
// picture).
enum EngineWindowKey : int {
    kWinHandle = 2,
    kWinWidth = 3,
    kWinHeight = 4,
    kWinZero1 = 5,
    kWinZero2 = 6,
    kWinCode = 7,
    kWinEnabled = 8,
    kWinUnwatched = 10
};
