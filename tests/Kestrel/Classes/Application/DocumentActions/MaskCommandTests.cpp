/*
 * Covers the mask commands against a mock processor that holds a base image layer and an active
 * layer, each with its own mask. The commands take an optional layer, and with null they work on
 * the one the processor names. Call counts on the two masks show which layer was reached. The last
 * test nests layers in a group to check index paths.
 */
#include "Application/DocumentActions/RVDocumentMaskCommands.h"

#include "RVCoreMocks.h"

#include <gtest/gtest.h>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;

using Layer = NiceMock<rvtest::MockLayer>;

std::shared_ptr<Layer> layerWithMask(const std::shared_ptr<NiceMock<rvtest::MockMask>>& mask = nullptr)
{
    auto layer = std::make_shared<Layer>();
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    return layer;
}

class MaskCommands : public testing::Test {
protected:
    MaskCommands()
    {
        ON_CALL(*processor, initialLayer()).WillByDefault(Return(base));
        ON_CALL(*processor, activeLayer()).WillByDefault(Return(active));
        ON_CALL(*processor, layers()).WillByDefault(Return(RVLayerList{base, active}));
    }
    // Members are initialized in declaration order, so the masks have to stay above the layers
    // built from them.
    std::shared_ptr<NiceMock<rvtest::MockMask>> baseMask = std::make_shared<NiceMock<rvtest::MockMask>>();
    std::shared_ptr<NiceMock<rvtest::MockMask>> activeMask = std::make_shared<NiceMock<rvtest::MockMask>>();
    std::shared_ptr<Layer> base = layerWithMask(baseMask);
    std::shared_ptr<Layer> active = layerWithMask(activeMask);
    std::shared_ptr<NiceMock<rvtest::MockImageProcessor>> processor = std::make_shared<NiceMock<rvtest::MockImageProcessor>>();
};

TEST_F(MaskCommands, InvertActsOnTheActiveLayerButNeverOnTheBaseImageLayer)
{
    EXPECT_CALL(*baseMask, invert()).Times(0);
    EXPECT_CALL(*activeMask, invert()).Times(1);
    // Naming the base layer does nothing, while null falls back to the active layer, so the active
    // mask is inverted exactly once.
    RVDocumentMaskCommands::invert(processor, base);
    RVDocumentMaskCommands::invert(processor, nullptr);
}

TEST_F(MaskCommands, ClearingTheEditedLayersMaskAlsoDropsItsGradientShapes)
{
    ON_CALL(*processor, editedLayer()).WillByDefault(Return(active));
    int shapesDropped = 0;
    // One clear comes from clear() with null and the other from remove(), which also hands the
    // layer a null mask buffer.
    EXPECT_CALL(*activeMask, clear()).Times(2);
    EXPECT_CALL(*baseMask, clear()).Times(1);
    RVDocumentMaskCommands::clear(processor, nullptr, [&] { ++shapesDropped; });
    RVDocumentMaskCommands::clear(processor, base, [&] { ++shapesDropped; });
    EXPECT_CALL(*active, applyMask(RVMaskBufferPtr(), _));
    RVDocumentMaskCommands::remove(processor, nullptr, [&] { ++shapesDropped; });
    // Clearing the base layer's mask leaves the shapes alone, so the count goes 1, 1, 2 over the
    // three commands.
    EXPECT_EQ(shapesDropped, 2);
}

TEST_F(MaskCommands, TheIndexPathNamesTheLeafFirstAndTheTopLevelLast)
{
    auto group = std::make_shared<Layer>();
    auto first = std::make_shared<Layer>();
    auto second = std::make_shared<Layer>();
    ON_CALL(*group, subLayers()).WillByDefault(Return(RVLayerList{first, second}));
    // The link upwards is a raw pointer that owns nothing, so the group must outlive the lookups.
    ON_CALL(*first, superlayer()).WillByDefault(Return(group.get()));
    ON_CALL(*second, superlayer()).WillByDefault(Return(group.get()));
    // The later ON_CALL replaces the fixture's default, putting the group at index 1 and the
    // active layer at index 2.
    ON_CALL(*processor, layers()).WillByDefault(Return(RVLayerList{base, group, active}));

    EXPECT_EQ(RVDocumentMaskCommands::indexPathForLayer(processor, second), (QList<int>{1, 1}));
    EXPECT_EQ(RVDocumentMaskCommands::indexPathForLayer(processor, active), (QList<int>{2}));
    // A layer outside the tree gives no path at all, not an empty one.
    EXPECT_FALSE(RVDocumentMaskCommands::indexPathForLayer(processor, std::make_shared<Layer>()));
}

} // namespace
