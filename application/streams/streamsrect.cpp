/*
 * Maintains a rectangle as four 32-bit edges and moves, measures, clips and joins it. The setters
 * and moves all end in Sort, directly or through Set, SetX or SetY, which keeps the edges ordered;
 * Clip and Union rely on that order and preserve it without sorting. Sums and differences are
 * formed in 64 bits and then cut back by Cut32, so values out of range wrap.
 */
#include "streamsrect.h"

#include <algorithm>
#include <utility>

namespace {
// Two's-complement wrap to 32 bits without overflow in the arithmetic.
int32_t Cut32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }
}  // namespace

StreamsRect::StreamsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) { Set(left, top, right, bottom); }

void StreamsRect::Set(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
    Sort();
}

void StreamsRect::Set(const int32_t* left, const int32_t* top, const int32_t* right, const int32_t* bottom)
{
    if (left)
        mLeft = *left;
    if (top)
        mTop = *top;
    if (right)
        mRight = *right;
    if (bottom)
        mBottom = *bottom;
    Sort();
}

// A negative size extends the other way: x 10 with width -4 gives the edges 10 and 6, which Sort
// turns into 6..10.
void StreamsRect::SetRel(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Set(x, y, Cut32(int64_t(x) + width), Cut32(int64_t(y) + height));
}

// Moves one corner while the opposite one stays, so the size changes. Delta moves the whole
// rectangle.
void StreamsRect::SetUpperLeft(int32_t x, int32_t y) { Set(x, y, mRight, mBottom); }

void StreamsRect::ZeroBase() { Set(0, 0, Cut32(int64_t(mRight) - mLeft), Cut32(int64_t(mBottom) - mTop)); }

void StreamsRect::Reset() { Set(0, 0, 0, 0); }

void StreamsRect::SetX(int32_t left, int32_t right)
{
    mLeft = left;
    mRight = right;
    Sort();
}

void StreamsRect::SetX(int64_t left, int64_t right) { SetX(Cut32(left), Cut32(right)); }

void StreamsRect::SetY(int32_t top, int32_t bottom)
{
    mTop = top;
    mBottom = bottom;
    Sort();
}

void StreamsRect::SetY(int64_t top, int64_t bottom) { SetY(Cut32(top), Cut32(bottom)); }

void StreamsRect::Delta(int64_t dx, int64_t dy)
{
    DeltaX(dx);
    DeltaY(dy);
}

void StreamsRect::DeltaX(int64_t dx)
{
    // The sum is formed unsigned because a signed 64-bit overflow would be undefined; negative
    // edges still add correctly modulo 2^64.
    SetX(Cut32(int64_t(uint64_t(mLeft) + uint64_t(dx))), Cut32(int64_t(uint64_t(mRight) + uint64_t(dx))));
}

void StreamsRect::DeltaY(int64_t dy)
{
    SetY(Cut32(int64_t(uint64_t(mTop) + uint64_t(dy))), Cut32(int64_t(uint64_t(mBottom) + uint64_t(dy))));
}

void StreamsRect::Sort()
{
    if (mLeft > mRight)
        std::swap(mLeft, mRight);
    if (mTop > mBottom)
        std::swap(mTop, mBottom);
}

void StreamsRect::Query(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    left = mLeft;
    top = mTop;
    right = mRight;
    bottom = mBottom;
}

void StreamsRect::Query(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const
{
    if (left)
        *left = mLeft;
    if (top)
        *top = mTop;
    if (right)
        *right = mRight;
    if (bottom)
        *bottom = mBottom;
}

bool StreamsRect::QueryRel(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const
{
    if (!x || !y || !width || !height)  // safer: a missing pointer answers false, nothing is written through null
        return false;
    *x = mLeft;
    *y = mTop;
    *width = QueryWidth();
    *height = QueryHeight();
    return true;
}

// The full span from -2147483648 to 2147483647 is 4294967295 wide and comes out here as -1;
// QueryWidth64 returns it exactly.
int32_t StreamsRect::QueryWidth() const { return Cut32(QueryWidth64()); }

int32_t StreamsRect::QueryHeight() const { return Cut32(QueryHeight64()); }

int64_t StreamsRect::QueryWidth64() const { return Abs64(int64_t(mRight) - mLeft); }

int64_t StreamsRect::QueryHeight64() const { return Abs64(int64_t(mBottom) - mTop); }

// The right and bottom edges are outside, so an empty rectangle contains no point. The rectangle
// form below compares edges inclusively, so a rectangle lies within itself.
bool StreamsRect::QueryWithin(int32_t x, int32_t y) const { return mLeft <= x && x < mRight && mTop <= y && y < mBottom; }

bool StreamsRect::QueryWithin(const StreamsRect& o) const
{
    return o.mLeft >= mLeft && o.mRight <= mRight && o.mTop >= mTop && o.mBottom <= mBottom;
}

bool StreamsRect::Clip(const StreamsRect& c)
{
    // Both edges are clamped into the same range, so they stay ordered. Columns 0..10 clipped to
    // 20..30 become 20..20, which is empty and answers false.
    mLeft = std::min(std::max(mLeft, c.mLeft), c.mRight);
    mRight = std::min(std::max(mRight, c.mLeft), c.mRight);
    mTop = std::min(std::max(mTop, c.mTop), c.mBottom);
    mBottom = std::min(std::max(mBottom, c.mTop), c.mBottom);
    return mTop != mBottom && mLeft != mRight;
}

// An empty operand still counts with its edges: joining with a default rectangle stretches the
// result to include 0,0.
void StreamsRect::Union(const StreamsRect& o)
{
    mLeft = std::min(mLeft, o.mLeft);
    mTop = std::min(mTop, o.mTop);
    mRight = std::max(mRight, o.mRight);
    mBottom = std::max(mBottom, o.mBottom);
}
