// Pooled engine frames and the locked queues that carry them between a
// channel's threads. Nothing here allocates per frame: a channel's pool is
// made when its engine opens and frames only move from queue to queue.
#pragma once

#include <QObject>

#include <cstdint>
#include <mutex>

class StreamsDataFrame;

// One pooled frame slot: id, play count and repeat mark (NDI to SDI) and the
// Streams frame holding the four records of an engine frame.
struct EngineDataFrame {
    int64_t frameId = 0;
    uint32_t playCount = 0;
    bool repeat = false;
    StreamsDataFrame* frame = nullptr;
};

// The frame object the threads pass on; never copied.
class AcrFrame : public QObject {
    Q_OBJECT
public:
    AcrFrame() { init(); }
    AcrFrame(const AcrFrame&) = delete;
    AcrFrame& operator=(const AcrFrame&) = delete;

    void init()
    {
        slot = nullptr;
        frameNumber = -1;
    }

    EngineDataFrame* slot = nullptr;
    int64_t frameNumber = -1;  // last picture that passed through this frame
};

// Ordered list of frame pointers under its own mutex. It does not own the
// frames. A fixed ring of kCapacity entries (more than a channel's whole pool)
// so that moving frames never allocates; a push into a full queue is refused.
class AcrFrameQueue {
public:
    static constexpr int kCapacity = 64;

    AcrFrameQueue() = default;
    AcrFrameQueue(const AcrFrameQueue&) = delete;
    AcrFrameQueue& operator=(const AcrFrameQueue&) = delete;
    virtual ~AcrFrameQueue() = default;

    bool pushBack(AcrFrame* frame)
    {
        std::lock_guard<std::mutex> hold(mMutex);
        if (mCount == kCapacity)
            return false;
        mRing[(mHead + mCount) % kCapacity] = frame;
        ++mCount;
        return true;
    }
    bool pushFront(AcrFrame* frame)
    {
        std::lock_guard<std::mutex> hold(mMutex);
        if (mCount == kCapacity)
            return false;
        mHead = (mHead + kCapacity - 1) % kCapacity;
        mRing[mHead] = frame;
        ++mCount;
        return true;
    }
    AcrFrame* popFront()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        if (mCount == 0)
            return nullptr;
        AcrFrame* f = mRing[mHead];
        mHead = (mHead + 1) % kCapacity;
        --mCount;
        return f;
    }
    AcrFrame* head()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        return mCount ? mRing[mHead] : nullptr;
    }
    int size()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        return mCount;
    }
    // Calls `f` with each frame from head to tail, under the queue's lock
    // (`f` must not touch the queue).
    template <typename F>
    void visit(F f)
    {
        std::lock_guard<std::mutex> hold(mMutex);
        for (int i = 0; i < mCount; ++i)
            f(static_cast<const AcrFrame*>(mRing[(mHead + i) % kCapacity]));
    }
    void clear()
    {
        std::lock_guard<std::mutex> hold(mMutex);
        mHead = 0;
        mCount = 0;
    }

private:
    std::mutex mMutex;
    AcrFrame* mRing[kCapacity] = {};
    int mHead = 0;
    int mCount = 0;
};
