// Integer rectangle of a picture area: columns left..right-1, rows top..bottom-1,
// always kept ordered (left <= right, top <= bottom).
#pragma once

#include <cstdint>

class StreamsRect {
public:
    StreamsRect() = default;
    StreamsRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    StreamsRect(const StreamsRect&) = default;
    StreamsRect& operator=(const StreamsRect&) = default;
    virtual ~StreamsRect() = default;

    void Set(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Edges behind null pointers stay.
    void Set(const int32_t* left, const int32_t* top, const int32_t* right, const int32_t* bottom);
    void SetRel(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetUpperLeft(int32_t x, int32_t y);
    void ZeroBase();
    void Reset();
    void SetX(int32_t left, int32_t right);
    void SetX(int64_t left, int64_t right);
    void SetY(int32_t top, int32_t bottom);
    void SetY(int64_t top, int64_t bottom);
    void Delta(int64_t dx, int64_t dy);
    void DeltaX(int64_t dx);
    void DeltaY(int64_t dy);
    void Sort();

    void Query(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    void Query(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
    // All four pointers are required; false when one is null.
    bool QueryRel(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const;
    int32_t QueryLeft() const { return mLeft; }
    int32_t QueryTop() const { return mTop; }
    int32_t QueryRight() const { return mRight; }
    int32_t QueryBottom() const { return mBottom; }
    int32_t QueryWidth() const;
    int32_t QueryHeight() const;
    int64_t QueryWidth64() const;
    int64_t QueryHeight64() const;
    bool QueryWithin(int32_t x, int32_t y) const;
    bool QueryWithin(const StreamsRect& other) const;
    // Clamps every edge into `clip`; true when the result is not empty.
    bool Clip(const StreamsRect& clip);
    void Union(const StreamsRect& other);

    bool operator==(const StreamsRect& o) const
    {
        return mLeft == o.mLeft && mTop == o.mTop && mRight == o.mRight && mBottom == o.mBottom;
    }
    bool operator!=(const StreamsRect& o) const { return !(*this == o); }

private:
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;
};
