#pragma once
// Product classes: a class made with newInstance<T>() becomes its product subclass when one is
// registered, the subclass named like T with the first "RV" read as "RVCor" (RVDocument gives
// RVCorDocument); otherwise T itself is made.
#include "RVClasses/RVBaseInjectorService.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace RVProductClass {

// The receiver's name with the first "RV" replaced by "RVCor", unless it already holds "RVCor".
QString properClassName(const QString& className);

template <class T>
QString classNameOf()
{
    return RVBaseInjectorService::demangle(typeid(T));
}

namespace detail {
using Factory = std::function<void*()>;   // answers a new instance as a pointer to the base class
void registerFactory(std::type_index base, const QString& productName, Factory factory);
const Factory* lookupFactory(std::type_index base, const QString& productName);
} // namespace detail

// Makes `Product` available as the product class of `Base`.
template <class Base, class Product>
void registerProductClass()
{
    static_assert(std::is_base_of_v<Base, Product>, "a product class derives from its base");
    detail::registerFactory(typeid(Base), classNameOf<Product>(),
                            [] { return static_cast<void*>(static_cast<Base*>(new Product)); });
}

// Whether T has a product class.
template <class T>
bool hasProperClass()
{
    return detail::lookupFactory(typeid(T), properClassName(classNameOf<T>())) != nullptr;
}

// A new instance of T's product class, or null when it has none.
template <class T>
std::unique_ptr<T> newSubclassInstance()
{
    if (const detail::Factory* make = detail::lookupFactory(typeid(T), properClassName(classNameOf<T>())))
        return std::unique_ptr<T>(static_cast<T*>((*make)()));
    return nullptr;
}

// The product subclass when there is one, else T itself.
template <class T>
std::unique_ptr<T> newInstance()
{
    if (auto product = newSubclassInstance<T>())
        return product;
    return std::make_unique<T>();
}

} // namespace RVProductClass
