/*
 * Gives tests eight objects that satisfy the engine's interfaces but compute and store nothing. A
 * call is matched against what the test has set up, and without that it returns gMock's built-in
 * default for its type. Setters and getters are therefore unconnected, and the path from processor
 * to layers, effects and parameters exists as far as the test makes one double return another. Set
 * expectations before the tested code makes its calls; they are checked when the double is
 * destroyed.
 */
#pragma once
// GMock doubles of the engine protocols, for tests of the code that calls the engine. Their
// constructors and destructors, and the nice doubles, are compiled once (RVCoreMocks.cpp): the code
// gMock generates for each mocked method then lives in that one file, not in every test using it.
#include "RVCore/RVVeskIncludes.h"
#include "RVCore/Protocols/RVCloneAndStampProcessorProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"

#include <gmock/gmock.h>

namespace rvtest {

// Methods with a completion ignore it unless the test's action calls it, so code waiting for a
// result from an unprepared double waits for ever. An action such as InvokeArgument runs the
// callback before the method returns; to test a late answer, save the callback and call it
// afterwards.
class MockImageProcessor : public RVProject18ImageProcessorProtocol {
public:
    // Must stay callable without arguments: the explicit instantiation of NiceMock compiles a
    // default constructor that calls this one.
    MockImageProcessor();
    // The override compiles because the protocol's destructor is virtual, so deleting a double
    // through a protocol pointer destroys all of it and reports its unmet expectations.
    ~MockImageProcessor() override;

    // Two overloads share this name, so an expectation must give its argument list: the bare name
    // is ambiguous and does not compile. Five matchers choose this one, whose completion is
    // argument 4, counting from 0.
    MOCK_METHOD(void, loadImageFromURLs, (const QList<QUrl>& urls, const QList<QUrl>& precachedJpgURLs, bool useFastRaw, bool loadInitialInMain, RVLoadCompletion completion), (override));
    // Three matchers choose this overload, and its completion is argument 2.
    MOCK_METHOD(void, loadImageFromURLs, (const QList<QUrl>& urls, bool useFastRaw, RVLoadCompletion completion), (override));
    MOCK_METHOD(bool, isLoaded, (), (const, override));
    // The macro splits its arguments at commas, so a return type written with a bare one, such as
    // QMap<QString, QVariant>, needs its own parentheses. The QVariantMap alias avoids that.
    MOCK_METHOD(QVariantMap, loadedImageState, (), (const, override));
    // A default QSizeF is invalid, with width and height -1 rather than 0. Code that scales by the
    // image or canvas size needs both set, or it calculates with negative numbers.
    MOCK_METHOD(QSizeF, imageSize, (), (const, override));
    MOCK_METHOD(QSizeF, canvasSize, (), (const, override));
    MOCK_METHOD(int64_t, orientation, (), (const, override));
    MOCK_METHOD(QVariantMap, exifInfo, (), (const, override));
    MOCK_METHOD(bool, isRaw, (), (const, override));
    MOCK_METHOD(QString, imagePath, (), (const, override));
    // The third argument here is obtainOriginalRoi and async is the fourth, while in the shorter
    // overload the third is async. A matcher copied from one to the other still compiles but
    // checks a different flag.
    MOCK_METHOD(void, processImageRect, (const QRectF& rect, const QSizeF& fitSize, bool obtainOriginalRoi, bool async, RVRenderCompletion completion), (override));
    MOCK_METHOD(void, processImageRect, (const QRectF& rect, const QSizeF& fitSize, bool async, RVRenderCompletion completion), (override));
    MOCK_METHOD(void, processLowResImageRect, (const QRectF& rect, const QSizeF& fitSize, RVRenderCompletion completion), (override));
    MOCK_METHOD(void, processLowResWithCompletionHandler, (RVRenderCompletion completion), (override));
    MOCK_METHOD(void, processLowResAndClampResultWithCompletionHandler, (RVRenderCompletion completion), (override));
    // Arguments 3 to 7 are five bools in a row, so swapped flags compile unnoticed. Match each by
    // position rather than with a wildcard when the test depends on it; the completion is argument
    // 8.
    MOCK_METHOD(void, processFullSizeImage, (const QString& colorSpace, const QSizeF& newSize, int depth, bool disableShowMask, bool disableHotPixels, bool disableColdPixels, bool disableCache, bool async, RVRenderCompletion completion), (override));
    MOCK_METHOD(void, exportToFile, (const RVExportFileRequest& request, RVRenderCompletion completion), (override));
    MOCK_METHOD(void, setRequestTag, (const QString& tag), (override));
    MOCK_METHOD(void, cancelImageProcessingOperations, (), (override));
    MOCK_METHOD(void, cancelProcessingQueue, (), (override));
    MOCK_METHOD(bool, isInvalid, (), (const, override));
    // Calling setInvalid(true) leaves isInvalid() at false. A test that needs the pair to agree
    // can store the flag in a variable from this method's action and answer the getter with
    // ReturnPointee on that variable.
    MOCK_METHOD(void, setInvalid, (bool invalid), (override));
    MOCK_METHOD(void, clearMemory, (), (override));
    MOCK_METHOD(void, setNeedsDisplay, (), (override));
    MOCK_METHOD(bool, notify, (), (const, override));
    MOCK_METHOD(void, setNotify, (bool notify), (override));
    MOCK_METHOD(void, setLowResMode, (bool lowRes), (override));
    MOCK_METHOD(void, setExportMode, (bool exportMode), (override));
    MOCK_METHOD(bool, showMask, (), (const, override));
    MOCK_METHOD(void, setShowMask, (bool show), (override));
    MOCK_METHOD(bool, showHotPixels, (), (const, override));
    MOCK_METHOD(void, setShowHotPixels, (bool show), (override));
    MOCK_METHOD(bool, showColdPixels, (), (const, override));
    MOCK_METHOD(void, setShowColdPixels, (bool show), (override));
    MOCK_METHOD(void, obtainSyncronizedCopy, (RVProcessorCompletion completion), (override));
    MOCK_METHOD(void, obtainSyncronizedCopyForExport, (RVProcessorCompletion completion), (override));
    MOCK_METHOD(void, obtainCopyAndDisableShowMask, (bool disableShowMask, RVProcessorCompletion completion), (override));
    MOCK_METHOD(void, obtainProcessorWithRasterizedImage, (RVProcessorCompletion completion), (override));
    // Creating, inserting, moving or removing a layer does not alter this list. Return copies its
    // value when the action is set, so a list that has to change during the test needs
    // ReturnPointee or a lambda.
    MOCK_METHOD(RVLayerList, layers, (), (const, override));
    MOCK_METHOD(RVLayerPtr, initialLayer, (), (const, override));
    MOCK_METHOD(RVLayerPtr, getLastTextureLayer, (), (const, override));
    MOCK_METHOD(RVLayerPtr, activeLayer, (), (const, override));
    MOCK_METHOD(void, setActiveLayer, (const RVLayerPtr& layer), (override));
    MOCK_METHOD(RVLayerPtr, editedLayer, (), (const, override));
    MOCK_METHOD(void, setEditedLayer, (const RVLayerPtr& layer), (override));
    // Answers a default-constructed RVLayerPtr unless told otherwise, so a test of code that goes
    // on to use the new layer must return a MockLayer.
    MOCK_METHOD(RVLayerPtr, createLayerAtIndex, (int64_t index), (override));
    // The level comes before the index, and an integer converts to double without notice: a call
    // with (0, 50) means level 0 at index 50.
    MOCK_METHOD(RVLayerPtr, createSharpenLayerWithLevel, (double level, int64_t index), (override));
    MOCK_METHOD(void, insertLayer, (const RVLayerPtr& layer, int64_t index), (override));
    MOCK_METHOD(void, removeLayer, (const RVLayerPtr& layer), (override));
    MOCK_METHOD(void, moveLayer, (const RVLayerPtr& layer, int64_t index), (override));
    // The default is false here and in the two methods below, so code that asks for permission
    // first will refuse to edit or add until the test allows it.
    MOCK_METHOD(bool, canEditLayer, (const RVLayerPtr& layer), (const, override));
    MOCK_METHOD(bool, canAddNewLayers, (), (const, override));
    MOCK_METHOD(bool, canAddNewFilters, (), (const, override));
    MOCK_METHOD(void, applyPresetWithLayers, (const RVLayerList& layers, const QString& presetUUID, const RVLayerPtr& onLayer), (override));
    MOCK_METHOD(void, rotateFlip, (int64_t operation), (override));
    MOCK_METHOD(QList<double>, hdrEVValues, (), (const, override));
    MOCK_METHOD(RVTCropDescription, cropDescription, (), (const, override));
    MOCK_METHOD(void, setCropDescription, (const RVTCropDescription& crop), (override));
    // A reference has no built-in default, so calling this without an action fails at run time,
    // even on a NiceMock. Use ReturnRef with a provider that outlives the calls.
    MOCK_METHOD(const RVEffectsProviderProtocol&, effectsProvider, (), (const, override));
    MOCK_METHOD(RVHistoryManagerPtr, historyManager, (), (const, override));
    MOCK_METHOD(void, setHistoryManager, (const RVHistoryManagerPtr& manager), (override));
    MOCK_METHOD(QVariantMap, serializeState, (), (const, override));
    // False by default, so to a caller that checks the result an unprepared double looks like a
    // failed restore.
    MOCK_METHOD(bool, restoreState, (const QVariantMap& state), (override));
    MOCK_METHOD(vesk::Stack, engineStack, (), (const, override));
    MOCK_METHOD(void, obtainMaskPreview, (const RVLayerPtr& layer, const QSizeF& size, std::function<void(RVImagePtr image)> completion), (override));
    // The callback takes a shared_ptr to the protocol, so a MockCloneAndStampProcessor made with
    // make_shared can be handed over with InvokeArgument<0>.
    MOCK_METHOD(void, obtainCloneAndStampProcessor, (std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion), (override));
    MOCK_METHOD(void, obtainLuminosityMask, (std::function<void(RVMaskBufferPtr mask)> completion), (override));
    // This completion takes no arguments: InvokeArgument<2>() signals the end of the merge, while
    // the layer list stays as the test set it.
    MOCK_METHOD(void, mergeLayersWithIndexes, (const QList<int>& indexes, int64_t leaveState, std::function<void()> completion), (override));
    MOCK_METHOD(bool, migrateBrushStackToLayerMask, (), (override));
};

// Unprepared, it reads as a layer that is disabled, not hidden, at amount 0 and without effects or
// mask. Code under test may then leave early and make none of the expected calls, so set isEnabled
// and the amounts first.
class MockLayer : public RVLayerWithLensProtocol {
public:
    MockLayer();
    ~MockLayer() override;

    MOCK_METHOD(QString, identifier, (), (const, override));
    MOCK_METHOD(QString, layerUUID, (), (const, override));
    MOCK_METHOD(QString, name, (), (const, override));
    MOCK_METHOD(void, setName, (const QString& name), (override));
    MOCK_METHOD(bool, isAdjustmentLayer, (), (const, override));
    MOCK_METHOD(bool, isEnabled, (), (const, override));
    MOCK_METHOD(void, setEnabled, (bool enabled), (override));
    MOCK_METHOD(bool, hidden, (), (const, override));
    MOCK_METHOD(void, setHidden, (bool hidden), (override));
    MOCK_METHOD(double, amount, (), (const, override));
    MOCK_METHOD(void, setAmount, (double amount), (override));
    MOCK_METHOD(double, effectsAmount, (), (const, override));
    MOCK_METHOD(void, setEffectsAmount, (double amount), (override));
    MOCK_METHOD(RVBlendModeType, blendMode, (), (const, override));
    MOCK_METHOD(void, setBlendMode, (RVBlendModeType mode), (override));
    // This getter, hasMask and getMask are answered separately. Returning a mask here leaves
    // hasMask() at false, so set together those the tested code reads.
    MOCK_METHOD(RVMaskPtr, mask, (), (const, override));
    MOCK_METHOD(bool, hasMask, (), (const, override));
    MOCK_METHOD(RVMaskBufferPtr, getMask, (), (const, override));
    // The done callback is argument 1 and must be called by the action if the code continues from
    // it.
    MOCK_METHOD(void, applyMask, (RVMaskBufferPtr mask, std::function<void()> done), (override));
    MOCK_METHOD(QList<RVImageEffectPtr>, effects, (), (const, override));
    // Does not search the list returned by effects(): an effect put there is still not found by
    // identifier until this method gets its own action.
    MOCK_METHOD(RVImageEffectPtr, effectWithIdentifier, (const QString& identifier), (const, override));
    MOCK_METHOD(void, resetAll, (), (override));
    MOCK_METHOD(void, resetAdjustmentLayers, (), (override));
    MOCK_METHOD(RVLayerList, subLayers, (), (const, override));
    MOCK_METHOD(RVLayerList, visibleLayers, (), (const, override));
    // No index is checked: -1 or a position past the end is accepted like any other. A test that
    // cares about the position must match it exactly.
    MOCK_METHOD(void, insertLayer, (const RVLayerPtr& layer, int64_t index), (override));
    MOCK_METHOD(void, addLayer, (const RVLayerPtr& layer), (override));
    MOCK_METHOD(void, moveLayer, (const RVLayerPtr& layer, int64_t index), (override));
    MOCK_METHOD(void, removeLayer, (const RVLayerPtr& layer), (override));
    MOCK_METHOD(void, setSubLayers, (const RVLayerList& layers), (override));
    // A plain pointer, null by default, which does not keep its target alive: the test must hold
    // the parent for as long as the layer may be asked. Returning owning pointers in both
    // directions would form a cycle, and gMock would report the doubles as leaked.
    MOCK_METHOD(RVLayerProtocol*, superlayer, (), (const, override));
    MOCK_METHOD(RVLayerPtr, developLayer, (), (const, override));
    MOCK_METHOD(bool, containsDevelop, (), (const, override));
    MOCK_METHOD(QString, presetUUID, (), (const, override));
    MOCK_METHOD(void, setPresetUUID, (const QString& uuid), (override));
    MOCK_METHOD(RVWorkspace, workspace, (), (const, override));
    MOCK_METHOD(void, setWorkspace, (const RVWorkspace& workspace), (override));
    MOCK_METHOD(bool, isRaw, (), (const, override));
    MOCK_METHOD(bool, hasCorvaneDefaultDCP, (), (const, override));
    MOCK_METHOD(bool, hasChanges, (), (const, override));
    MOCK_METHOD(RVHistoryManagerPtr, historyManager, (), (const, override));
    MOCK_METHOD(RVImageProcessorProtocol*, processor, (), (const, override));
    MOCK_METHOD(QVariantMap, serialize, (), (const, override));
    // A separate method, not an overload, so a call here does not satisfy an expectation on
    // serialize(), even with empty options.
    MOCK_METHOD(QVariantMap, serializeWithOptions, (const QVariantMap& options), (const, override));
    MOCK_METHOD(RVImageEffectPtr, lensCorrectionEffect, (), (const, override));
};

// The lists of parameters, groups and presets are independent answers and empty by default. Code
// that builds controls from them builds none until the test fills the ones it reads.
class MockImageEffect : public RVImageEffectProtocol {
public:
    MockImageEffect();
    ~MockImageEffect() override;

    MOCK_METHOD(QString, identifier, (), (const, override));
    MOCK_METHOD(QString, idForPreset, (), (const, override));
    MOCK_METHOD(QString, name, (), (const, override));
    MOCK_METHOD(RVLayerProtocol*, parent, (), (const, override));
    MOCK_METHOD(bool, isEnabled, (), (const, override));
    MOCK_METHOD(void, setEnabled, (bool enabled), (override));
    MOCK_METHOD(QList<RVEffectParameterPtr>, parameters, (), (const, override));
    // Needs its own action even when parameters() already returns the wanted parameter; use a
    // matcher on the identifier to return different doubles for different names.
    MOCK_METHOD(RVEffectParameterPtr, parameterWithIdentifier, (const QString& identifier), (const, override));
    MOCK_METHOD(QList<RVEffectParametersGroupPtr>, groups, (), (const, override));
    MOCK_METHOD(QList<RVEffectParameterPtr>, ungrouppedParameters, (), (const, override));
    MOCK_METHOD(QList<RVEffectParametersGroupPtr>, tabGroups, (), (const, override));
    MOCK_METHOD(QList<RVEffectParametersGroupPtr>, popupMenuGroups, (), (const, override));
    MOCK_METHOD(QList<RVEffectPresetPtr>, presets, (), (const, override));
    // Does not change selectedPresetId(), so a test that reads the selection afterwards must
    // supply the new value itself.
    MOCK_METHOD(void, activatePreset, (const RVEffectPresetPtr& preset), (override));
    MOCK_METHOD(QString, selectedPresetId, (), (const, override));
    MOCK_METHOD(void, setSelectedPresetId, (const QString& identifier), (override));
    // Calls nothing on the parameter doubles: their reset() expectations stay unmet when the
    // tested code resets the effect as a whole.
    MOCK_METHOD(void, resetParams, (), (override));
    MOCK_METHOD(void, resetParamsWithIdentifiers, (const QStringList& identifiers), (override));
    MOCK_METHOD(bool, hasChanges, (), (const, override));
    MOCK_METHOD(QVariantMap, serialize, (), (const, override));
};

// Minimum, maximum, default and value all start at 0, a range without width. Code that computes
// (value - min) / (max - min) then gets 0 / 0, which is not a number, so give the double a real
// range first.
class MockEffectParameter : public RVEffectParameterProtocol {
public:
    MockEffectParameter();
    ~MockEffectParameter() override;

    MOCK_METHOD(QString, identifier, (), (const, override));
    MOCK_METHOD(QString, name, (), (const, override));
    MOCK_METHOD(Kind, kind, (), (const, override));
    MOCK_METHOD(RVImageEffectProtocol*, parent, (), (const, override));
    MOCK_METHOD(QString, groupIdentifier, (), (const, override));
    MOCK_METHOD(double, value, (), (const, override));
    MOCK_METHOD(void, setValue, (double value), (override));
    MOCK_METHOD(double, minValue, (), (const, override));
    MOCK_METHOD(double, maxValue, (), (const, override));
    MOCK_METHOD(double, defaultValue, (), (const, override));
    MOCK_METHOD(double, visibleMin, (), (const, override));
    MOCK_METHOD(double, visibleMax, (), (const, override));
    // Not derived from value(): with value() set to 0.5 this still returns 0, and formattedValue()
    // an empty string.
    MOCK_METHOD(double, visibleValue, (), (const, override));
    MOCK_METHOD(QList<double>, discreteValues, (), (const, override));
    MOCK_METHOD(QStringList, choices, (), (const, override));
    MOCK_METHOD(QString, numberFormat, (), (const, override));
    // The default multiplier is 0, not 1, so a value of 0.5 multiplied by it gives 0.
    MOCK_METHOD(double, numberMultiplier, (), (const, override));
    MOCK_METHOD(QString, formattedValue, (), (const, override));
    MOCK_METHOD(QString, hiddenCondition, (), (const, override));
    MOCK_METHOD(QList<QColor>, gradientColors, (), (const, override));
    MOCK_METHOD(int64_t, viewControllerType, (), (const, override));
    MOCK_METHOD(QList<double>, listValue, (), (const, override));
    MOCK_METHOD(void, setListValue, (const QList<double>& values), (override));
    MOCK_METHOD(QString, textValue, (), (const, override));
    MOCK_METHOD(void, setTextValue, (const QString& text), (override));
    MOCK_METHOD(QVariant, optionalData, (), (const, override));
    MOCK_METHOD(int64_t, optionalDataType, (), (const, override));
    MOCK_METHOD(void, setOptionalData, (const QVariant& data, int64_t type), (override));
    MOCK_METHOD(RVValueMapper, valueMapper, (), (const, override));
    MOCK_METHOD(bool, fillFromPreset, (), (const, override));
    MOCK_METHOD(void, setFillFromPreset, (bool fromPreset), (override));
    // gMock does not check order between methods by itself. To prove that a drag sets true, then
    // values, then false, put the expectations in an InSequence scope.
    MOCK_METHOD(void, setInContinuousChange, (bool continuous), (override));
    MOCK_METHOD(bool, isInContinuousChange, (), (const, override));
    // False until set, even though value() and defaultValue() both return 0 and so look equal.
    MOCK_METHOD(bool, isDefault, (), (const, override));
    MOCK_METHOD(void, reset, (), (override));
};

// Its defaults do not agree with one another: size() is the invalid QSize of -1 by -1, yet
// isEmpty() is false. Set both when the code chooses a path by either.
class MockMask : public RVMaskProtocol {
public:
    MockMask();
    ~MockMask() override;

    MOCK_METHOD(QSize, size, (), (const, override));
    MOCK_METHOD(bool, isEmpty, (), (const, override));
    MOCK_METHOD(bool, isEnabled, (), (const, override));
    MOCK_METHOD(void, setEnabled, (bool enabled), (override));
    MOCK_METHOD(bool, isInverted, (), (const, override));
    MOCK_METHOD(void, setInverted, (bool inverted), (override));
    // Null by default, and const inside the pointer, so a caller can read the shared buffer but
    // not write through it.
    MOCK_METHOD(std::shared_ptr<const vesk::MaskBuffer>, buffer, (), (const, override));
    MOCK_METHOD(void, setBuffer, (std::shared_ptr<const vesk::MaskBuffer> buffer), (override));
    // The argument is narrowed to eight bits before gMock sees it: with the usual 8-bit char, a
    // caller passing 300 is recorded as 44.
    MOCK_METHOD(void, fill, (unsigned char value), (override));
    MOCK_METHOD(void, clear, (), (override));
    MOCK_METHOD(void, invert, (), (override));
    MOCK_METHOD(void, unionMask, (const RVMaskBufferPtr& other), (override));
    MOCK_METHOD(double, density, (), (const, override));
    MOCK_METHOD(void, setDensity, (double density), (override));
    MOCK_METHOD(double, feather, (), (const, override));
    MOCK_METHOD(void, setFeather, (double feather), (override));
};

// Records no steps: registering, undoing or redoing leaves the levels and the canUndo and canRedo
// answers as the test set them. Check the calls themselves, or script the answers for each stage.
class MockHistoryManager : public RVHistoryManagerProtocol {
public:
    MockHistoryManager();
    ~MockHistoryManager() override;

    MOCK_METHOD(void, registerHistoryWithActionName, (const QString& name), (override));
    // Does not silence registerHistoryWithActionName. To prove that nothing is registered while
    // this is on, expect that method with Times(0).
    MOCK_METHOD(void, setDisableHistoryRegistration, (bool disable), (override));
    MOCK_METHOD(bool, isHistoryRegistrationDisabled, (), (const, override));
    MOCK_METHOD(void, setFirstHistoryStepName, (const QString& name), (override));
    MOCK_METHOD(void, setShowProgressByDefault, (bool show), (override));
    MOCK_METHOD(bool, canUndo, (), (const, override));
    MOCK_METHOD(bool, canRedo, (), (const, override));
    MOCK_METHOD(void, undo, (), (override));
    MOCK_METHOD(void, redo, (), (override));
    MOCK_METHOD(int64_t, levelsOfHistory, (), (const, override));
    MOCK_METHOD(int64_t, currentLevelOfHistory, (), (const, override));
    MOCK_METHOD(void, setCurrentLevelOfHistory, (int64_t level), (override));
    // Equal to currentLevelOfHistory() by default, as both are 0, so code comparing the two sees
    // no unsaved steps. For an edited document return, say, 3 there and 2 here.
    MOCK_METHOD(int64_t, lastSavedLevel, (), (const, override));
    MOCK_METHOD(void, setLastSavedLevel, (int64_t level), (override));
    MOCK_METHOD(QString, actionNameOfLevel, (int64_t level), (const, override));
    MOCK_METHOD(QVariantMap, additionalInfoOfLevel, (int64_t level), (const, override));
    MOCK_METHOD(bool, isHistoryClear, (), (const, override));
    MOCK_METHOD(void, clearHistory, (), (override));
    // Leaves isInTemporaryHistoryMode() at false, so code that checks the mode before applying or
    // cancelling needs that getter changed as well.
    MOCK_METHOD(void, startTemporaryHistoryMode, (), (override));
    MOCK_METHOD(bool, isInTemporaryHistoryMode, (), (const, override));
    MOCK_METHOD(void, applyTemporaryHistory, (), (override));
    MOCK_METHOD(void, applyTemporaryAndRemoveSameLogicSteps, (bool removeSameLogicSteps), (override));
    MOCK_METHOD(void, cancelTemporaryHistory, (), (override));
    // An empty string unless set. Joined as path + "/x" it gives "/x", at the root of the disk, so
    // return a temporary folder before testing code that writes files.
    MOCK_METHOD(QString, historyPath, (), (const, override));
    MOCK_METHOD(QString, oneStepHistoryPath, (), (const, override));
    MOCK_METHOD(bool, makeOneStepHistoryFolderIfNeaded, (), (override));
    MOCK_METHOD(QString, resourcesPath, (), (const, override));
    MOCK_METHOD(void, saveCurrentSatateIfNeaded, (), (override));
    MOCK_METHOD(void, resaveCurrentState, (), (override));
    MOCK_METHOD(QString, updateCacheTextureWithPath, (const QString& path), (override));
    MOCK_METHOD(QString, cachedPathForTextureWithPath, (const QString& path), (const, override));
    MOCK_METHOD(QString, cachedResorceForName, (const QString& name), (const, override));
    // The size arrives through argument 2, for example InvokeArgument<2>(1024); without an action
    // no size is reported, not even 0.
    MOCK_METHOD(void, historySizeInBytesAllSteps, (bool allSteps, bool withOriginalResources, std::function<void(int64_t bytes)> completion), (override));
    // Not const, so it cannot be called through a const manager. The qualifiers here must equal
    // the protocol's, or override does not compile.
    MOCK_METHOD(QVariantMap, historyDictWithResourcesData, (bool resourcesData, bool fullHistory), (override));
    MOCK_METHOD(bool, applyHistoryDict, (const QVariantMap& dict, bool restoreHistory), (override));
    MOCK_METHOD(bool, addHistoryStepsFromInfoDict, (const QVariantMap& dict), (override));
    MOCK_METHOD(bool, restoreHistory, (), (override));
    MOCK_METHOD(void, migrateToNormalizedTemperatureAndTint, (), (override));
    MOCK_METHOD(void, recordChange, (), (override));
    MOCK_METHOD(void, beginContinuousChange, (), (override));
    // An end without a begin, or two begins in a row, is accepted; a test of the pairing has to
    // state the counts and the order.
    MOCK_METHOD(void, endContinuousChange, (), (override));
};

// Draws nothing and accepts stroke calls in whatever order they come. A test of a whole stroke
// should expect begin, draw and end in sequence.
class MockCloneAndStampProcessor : public RVCloneAndStampProcessorProtocol {
public:
    MockCloneAndStampProcessor();
    ~MockCloneAndStampProcessor() override;

    MOCK_METHOD(void, setClonePoint, (QPointF point), (override));
    // The default is the point (0, 0), which cannot be told from a clone point really placed at
    // the origin.
    MOCK_METHOD(QPointF, clonePoint, (), (const, override));
    MOCK_METHOD(void, setBrushRadius, (double radius), (override));
    MOCK_METHOD(double, brushRadius, (), (const, override));
    // Neither softness nor opacity has a getter in this class, so a test can observe them just by
    // matching the arguments of the setters.
    MOCK_METHOD(void, setSoftness, (double percent), (override));
    MOCK_METHOD(void, setOpacity, (double percent), (override));
    MOCK_METHOD(void, beginStroke, (QPointF stampPoint, double pressure), (override));
    // A plain number as matcher compares the pressure exactly: 0.1 + 0.2 does not match 0.3. Use
    // DoubleNear for computed pressures.
    MOCK_METHOD(void, drawToPoint, (QPointF point, double pressure), (override));
    MOCK_METHOD(void, endStroke, (), (override));
    MOCK_METHOD(bool, hasStrokes, (), (const, override));
    MOCK_METHOD(void, cancelPreview, (), (override));
    MOCK_METHOD(RVImageProcessorPtr, processor, (), (const, override));
    // False by default, as is hasStrokes(), so code that asks before applying will not reach
    // createResultingLayerWithCompletion until the test sets what it checks.
    MOCK_METHOD(bool, enoughChangesForApply, (), (const, override));
    MOCK_METHOD(void, createResultingLayerWithCompletion, (std::function<void(RVLayerPtr)> completion), (override));
};

// Describes an unnamed preset with amount 0 and no layers until the test fills it in; setAmount
// does not feed amount().
class MockPresetModel : public RVPresetModelProtocol {
public:
    MockPresetModel();
    ~MockPresetModel() override;

    MOCK_METHOD(QString, uuid, (), (const, override));
    MOCK_METHOD(QString, name, (), (const, override));
    MOCK_METHOD(QString, groupIdentifier, (), (const, override));
    MOCK_METHOD(QString, path, (), (const, override));
    MOCK_METHOD(double, amount, (), (const, override));
    MOCK_METHOD(void, setAmount, (double amount), (override));
    MOCK_METHOD(bool, isFavorite, (), (const, override));
    MOCK_METHOD(bool, isInContainersGroup, (), (const, override));
    MOCK_METHOD(QVariantList, layersInfo, (), (const, override));
    MOCK_METHOD(QVariantMap, serialize, (), (const, override));
    // Not compared with uuid(): a double whose uuid() returns "a" still answers false for "a"
    // unless this method is set too.
    MOCK_METHOD(bool, isAssociatedWithUUID, (const QString& uuid), (const, override));
};

} // namespace rvtest

// These lines stop each test from instantiating the nice doubles, so each needs its matching
// definition in RVCoreMocks.cpp, or linking can fail. They stand outside rvtest because an
// explicit instantiation must be in a namespace that encloses testing. StrictMock and NaggyMock
// forms are not covered and are compiled where used.
extern template class testing::NiceMock<rvtest::MockImageProcessor>;
extern template class testing::NiceMock<rvtest::MockLayer>;
extern template class testing::NiceMock<rvtest::MockImageEffect>;
extern template class testing::NiceMock<rvtest::MockEffectParameter>;
extern template class testing::NiceMock<rvtest::MockMask>;
extern template class testing::NiceMock<rvtest::MockHistoryManager>;
extern template class testing::NiceMock<rvtest::MockCloneAndStampProcessor>;
extern template class testing::NiceMock<rvtest::MockPresetModel>;
