// The doubles' constructors, destructors and tables of virtual functions, and those of their nice
// forms: here once, instead of in every test that uses them.
#include "RVCoreMocks.h"

namespace rvtest {

MockImageProcessor::MockImageProcessor() = default;
MockImageProcessor::~MockImageProcessor() = default;
MockLayer::MockLayer() = default;
MockLayer::~MockLayer() = default;
MockImageEffect::MockImageEffect() = default;
MockImageEffect::~MockImageEffect() = default;
MockEffectParameter::MockEffectParameter() = default;
MockEffectParameter::~MockEffectParameter() = default;
MockMask::MockMask() = default;
MockMask::~MockMask() = default;
MockHistoryManager::MockHistoryManager() = default;
MockHistoryManager::~MockHistoryManager() = default;
MockCloneAndStampProcessor::MockCloneAndStampProcessor() = default;
MockCloneAndStampProcessor::~MockCloneAndStampProcessor() = default;
MockPresetModel::MockPresetModel() = default;
MockPresetModel::~MockPresetModel() = default;

} // namespace rvtest

template class testing::NiceMock<rvtest::MockImageProcessor>;
template class testing::NiceMock<rvtest::MockLayer>;
template class testing::NiceMock<rvtest::MockImageEffect>;
template class testing::NiceMock<rvtest::MockEffectParameter>;
template class testing::NiceMock<rvtest::MockMask>;
template class testing::NiceMock<rvtest::MockHistoryManager>;
template class testing::NiceMock<rvtest::MockCloneAndStampProcessor>;
template class testing::NiceMock<rvtest::MockPresetModel>;
