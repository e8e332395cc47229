// Intrusive reference-counting smart pointer.
//
// A ZUKRefPtr<T> shares one Referent<T> record (an atomically counted 32-bit
// reference count and the object pointer) with all its copies. The last
// release deletes the object through its virtual destructor, then the record.
// An empty pointer still holds a record (count 1) whose object is null.
#pragma once

#include <cstdint>

#include "system/zukatomic.h"

template <typename T>
class Referent {
public:
    explicit Referent(T* object = nullptr) : mCount(1), mObject(object) {}

    void AddRef() { ZUKAtomic::Increment(&mCount); }

    // Drops one reference. At zero the object (if any) and then this record are
    // deleted. A count already at zero leaves everything unchanged.
    void RemoveRef()
    {
        if (ZUKAtomic::Load(&mCount) == 0)
            return;
        if (ZUKAtomic::Decrement(&mCount) == 0) {
            delete mObject;
            mObject = nullptr;
            delete this;
        }
    }

    uint32_t GetRefCount() const { return ZUKAtomic::Load(const_cast<volatile uint32_t*>(&mCount)); }
    T* GetObject() const { return mObject; }

private:
    ~Referent() = default;
    Referent(const Referent&) = delete;
    Referent& operator=(const Referent&) = delete;

    volatile uint32_t mCount;
    T* mObject;
};

template <typename T>
class ZUKRefPtr {
public:
    ZUKRefPtr() : mRef(new Referent<T>(nullptr)) {}
    // Takes ownership of `object` (count 1).
    explicit ZUKRefPtr(T* object) : mRef(new Referent<T>(object)) {}
    ZUKRefPtr(const ZUKRefPtr& other) : mRef(other.mRef) { mRef->AddRef(); }
    ~ZUKRefPtr() { mRef->RemoveRef(); }

    ZUKRefPtr& operator=(const ZUKRefPtr& other)
    {
        if (mRef != other.mRef) {
            other.mRef->AddRef();
            mRef->RemoveRef();
            mRef = other.mRef;
        }
        return *this;
    }

    // Assigning the object already held does nothing; any other pointer
    // (null included) releases the old record and starts a new one with count 1.
    ZUKRefPtr& operator=(T* object)
    {
        if (mRef->GetObject() != object) {
            Referent<T>* fresh = new Referent<T>(object);
            mRef->RemoveRef();
            mRef = fresh;
        }
        return *this;
    }

    T* Get() const { return mRef->GetObject(); }
    T* get() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    // Releases the held object (as assigning null).
    void Reset() { *this = static_cast<T*>(nullptr); }
    // References on the shared record.
    uint32_t GetRefCount() const { return mRef->GetRefCount(); }

    bool operator==(const ZUKRefPtr& other) const { return Get() == other.Get(); }
    bool operator!=(const ZUKRefPtr& other) const { return Get() != other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator!=(const T* object) const { return Get() != object; }

private:
    Referent<T>* mRef;
};
