/*
 * Checks the counted pointer by watching when its objects die. Each test object adds one to a
 * counter of the test when it is destroyed, so the tests can follow copies, assignments and resets
 * and see that the last holder deletes the object, and does so once.
 */
#include <gtest/gtest.h>

#include "system/refptr.h"

namespace {

// The counter belongs to the test and must outlive the object, which writes to it while being
// destroyed.
struct Counted {
    explicit Counted(int* deaths) : deaths(deaths) {}
    virtual ~Counted() { ++*deaths; }
    int* deaths;
};

struct Derived : Counted {
    using Counted::Counted;
    int value = 7;
};

}  // namespace

TEST(ZUKRefPtrTest, EmptyPointerHoldsARecordWithoutObject)
{
    ZUKRefPtr<Counted> p;
    EXPECT_TRUE(p.IsNull());
    EXPECT_FALSE(p);
    EXPECT_EQ(p.Get(), nullptr);
    // Even an empty pointer has a counting record, so the count is 1 and not 0.
    EXPECT_EQ(p.GetRefCount(), 1u);
}

TEST(ZUKRefPtrTest, CopiesShareAndLastReleaseDeletes)
{
    int deaths = 0;
    {
        ZUKRefPtr<Counted> a;
        a = new Counted(&deaths);
        {
            ZUKRefPtr<Counted> b(a);
            ZUKRefPtr<Counted> c;
            c = b;
            // The three holders are a, b and c; c gave up its empty record when it was assigned.
            EXPECT_EQ(a.GetRefCount(), 3u);
            EXPECT_EQ(c.Get(), a.Get());
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(a.GetRefCount(), 1u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(ZUKRefPtrTest, AssigningANewObjectReleasesTheOldRecord)
{
    int deaths = 0;
    ZUKRefPtr<Counted> a(new Counted(&deaths));
    ZUKRefPtr<Counted> shared(a);
    a = new Counted(&deaths);  // `shared` keeps the first object alive
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a.GetRefCount(), 1u);
    EXPECT_EQ(shared.GetRefCount(), 1u);
    // The typed null selects the assignment from an object pointer. It releases the first object,
    // whose only holder was `shared`.
    shared = static_cast<Counted*>(nullptr);
    EXPECT_EQ(deaths, 1);
    Counted* same = a.Get();
    // Treating this as a new object would delete the one still in use.
    a = same;  // the held object again: nothing happens
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.Get(), same);
    a.Reset();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(a.IsNull());
}

TEST(ZUKRefPtrTest, DeletesThroughTheVirtualDestructor)
{
    int deaths = 0;
    {
        // Held as the base type, so only the virtual destructor makes the deletion correct.
        ZUKRefPtr<Counted> p(new Derived(&deaths));
        EXPECT_EQ(static_cast<Derived*>(p.Get())->value, 7);
        ZUKRefPtr<Counted>& alias = p;
        p = alias;  // self-assignment keeps the object
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(ZUKRefPtrTest, ReferentAtZeroIsLeftAlone)
{
    // A record whose count is already 0 is not touched again.
    int deaths = 0;
    auto* r = new Referent<Counted>(new Counted(&deaths));
    // A new record starts at 1, so this makes 2 and the next call brings it back to 1. After the
    // last release r points to freed memory and is not used again.
    r->AddRef();
    r->RemoveRef();
    EXPECT_EQ(r->GetRefCount(), 1u);
    r->RemoveRef();  // deletes object and record
    EXPECT_EQ(deaths, 1);
}
