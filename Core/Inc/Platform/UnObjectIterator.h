// Iteration over the object table by class.
#pragma once

#include "Platform/UnClass.h"

// Every object of InClass (or a subclass) in table order. Objects made while
// iterating may or may not be met; deleting the current one is safe.
class FObjectIterator
{
public:
	explicit FObjectIterator(UClass* InClass = UObject::StaticClass()) : Class(InClass) { ++*this; }
	void operator++()
	{
		while (++Index < UObject::GObjObjects.Num())
			if (UObject* Object = UObject::GObjObjects(Index); Object && Object->IsA(Class))
				return;
	}
	UObject* operator*() const { return UObject::GObjObjects(Index); }
	UObject* operator->() const { return UObject::GObjObjects(Index); }
	explicit operator bool() const { return Index < UObject::GObjObjects.Num(); }

protected:
	UClass* Class;
	INT Index = -1;
};

template <class T>
class TObjectIterator : public FObjectIterator
{
public:
	TObjectIterator() : FObjectIterator(T::StaticClass()) {}
	T* operator*() const { return (T*)FObjectIterator::operator*(); }
	T* operator->() const { return (T*)FObjectIterator::operator->(); }
};
