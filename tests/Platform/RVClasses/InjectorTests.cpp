/*
 * Checks the table that maps a protocol type to the class implementing it. The table is reached
 * through static functions, so the steps build on each other: nothing bound, a class bound, a
 * factory replacing it, and the binding removed.
 */
#include "RVClasses/RVBaseInjectorService.h"

#include <gtest/gtest.h>

namespace {

class GreetingProtocol {
public:
    // Instances are handled through the protocol type, so deletion through it must reach the
    // implementation's own members, such as the name in French.
    virtual ~GreetingProtocol() = default;
    virtual QString greet() const = 0;
};
class UnboundProtocol {
public:
    virtual ~UnboundProtocol() = default;
};
class English : public GreetingProtocol {
public:
    QString greet() const override { return "hello"; }
};
class French : public GreetingProtocol {
public:
    explicit French(QString name) : m_name(std::move(name)) {}
    QString greet() const override { return "bonjour " + m_name; }
private:
    QString m_name;
};

TEST(BaseInjector, BindsResolvesAndMakesNewInstances)
{
    EXPECT_FALSE(RVBaseInjectorService::resolveImplementationClassForProtocol<UnboundProtocol>());
    EXPECT_EQ(RVBaseInjectorService::makeInstanceByProtocol<UnboundProtocol>(), nullptr);

    RVBaseInjectorService::bindProtocol<GreetingProtocol, English>();
    const auto cls = RVBaseInjectorService::resolveImplementationClassForProtocol<GreetingProtocol>();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->type, std::type_index(typeid(English)));
    // English sits in an unnamed namespace, so its full name may carry a qualifier in front. Only
    // the ending is compared here; the type index above identifies the class exactly.
    EXPECT_TRUE(cls->name.endsWith("English"));
    auto a = RVBaseInjectorService::makeInstanceByProtocol<GreetingProtocol>();
    auto b = RVBaseInjectorService::makeInstanceByProtocol<GreetingProtocol>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get()) << "each call makes a new instance";
    EXPECT_EQ(a->greet(), "hello");

    // A later binding replaces the earlier one; a factory serves classes without a default constructor.
    RVBaseInjectorService::bindProtocol<GreetingProtocol>(typeid(French), [] { return std::make_unique<French>("Ada"); });
    EXPECT_EQ(RVBaseInjectorService::makeInstanceByProtocol<GreetingProtocol>()->greet(), "bonjour Ada");

    // Bindings outlast the test body because no injector object owns them, so the test also takes
    // its own away.
    RVBaseInjectorService::unbindProtocol<GreetingProtocol>();
    EXPECT_EQ(RVBaseInjectorService::makeInstanceByProtocol<GreetingProtocol>(), nullptr);
}

} // namespace
