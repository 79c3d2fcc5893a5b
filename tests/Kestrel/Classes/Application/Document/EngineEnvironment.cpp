// Image facts come from the engine, which the application starts before any document opens.
#include "vesk/Engine.h"

#include <gtest/gtest.h>

namespace {
class EngineEnvironment : public testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(vesk::initialize(QString())); }
};
const auto* const registered = testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace
