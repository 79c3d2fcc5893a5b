/*
 * Keeps the crop bar's controls and the app state's crop description in step, and carries the crop
 * tool through its end. Ratio, size and guide input edits the description in place, the angle
 * installs a changed copy, and announceChange then tells the listeners. When the settings report a
 * new description, updateWithDescription writes it into the controls. On leaving,
 * appTransitChangeCheck holds the transition: a changed crop goes to the image processor and the
 * hold ends on a later app state notification or a timeout, while a cancel restores the initial
 * description and lets go at once.
 */
#include "RVCropModeViewController.h"

#include "RVCropCustomRatioWindow.h"
#include "RVSizeFieldKeys.h"

#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVCropModeSettings.h"
#include "Service/Settings/RVCropTurnFit.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSSliderView.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVFoundation/RVLog.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>
#include <numbers>

namespace {
QString boxOf(const QWidget* w, const QRect& local)
{
    const QRect r(w->mapToGlobal(local.topLeft()), local.size());
    return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

// Rotation in radians as the crop keeps it, 0 to 2π, shown in degrees from -180 to 180.
double degreesOf(double radians)
{
    // A crop stored at 350 degrees becomes -10, so a small turn to the left reads as a small
    // negative angle. Exactly 180 stays 180.
    double d = radians * 180 / std::numbers::pi;
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

double radiansOf(double degrees)
{
    // The inverse of degreesOf: -10 degrees is -0.1745 rad and becomes 6.1087. Only one full turn
    // is added, so the input must not be below -360.
    double r = degrees * std::numbers::pi / 180;
    if (r < 0)
        r += 2 * std::numbers::pi;
    return r;
}

// asprintf writes a dot as the decimal sign in every locale; btnAnglePressed reads this text back
// and relies on that.
QString angleTitle(double degrees) { return QString::asprintf("%.02f°", degrees); }

// The size fields take only whole numbers while typing.
class RVWholeNumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Never answers Intermediate, because QLineEdit holds back editingFinished on such input. Any
    // text the formatter allows while typing can therefore be committed, and validateSizeField
    // corrects its range afterwards.
    State validate(QString& input, int&) const override
    {
        return RVCropTransformNumberFormatter::isPartialStringValid(input) ? Acceptable : Invalid;
    }
};
} // namespace

RVCropModeViewController::RVCropModeViewController(QObject* parent) : RVViewController(parent) {}

RVCropModeViewController::~RVCropModeViewController()
{
    // The timeout belongs to a pending apply and has no use once the bar is gone.
    RVScheduler::main().cancel(m_holdTimeout);
    // A parentless view goes after this part of the bar; a focused field's last edit must not reach it.
    for (QLineEdit* field : {m_widthTextField.data(), m_heightTextField.data()})
        if (field)
            field->disconnect(this);
}

std::shared_ptr<RVAppStateProtocol> RVCropModeViewController::appState() const
{
    const auto doc = mainModel();
    return doc ? doc->appState() : nullptr;
}

// Null without a document or app state. The pointer refers into the app state, so it is fetched
// anew for each use.
RVCropModeSettings* RVCropModeViewController::settings() const
{
    const auto state = appState();
    return state ? &state->cropModeSettings() : nullptr;
}

// Without a processor this is a default QSizeF, which is -1 by -1 and not 0 by 0; callers that
// compute with it have to allow for that.
QSizeF RVCropModeViewController::canvasSize() const
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    return processor ? processor->canvasSize() : QSizeF();
}

QWidget* RVCropModeViewController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("cropBar"));
    m_btnRatio = makeButton(QStringLiteral("Original"), QStringLiteral("btnRatio"), bar);
    m_lockButton = makeButton(tr_("Lock"), QStringLiteral("lockButton"), bar);
    auto makeField = [bar](const QString& name) {
        auto* field = new QLineEdit(bar);
        field->setObjectName(name);
        field->setFixedWidth(64);
        field->setValidator(new RVWholeNumberValidator(field));
        return field;
    };
    m_widthTextField = makeField(QStringLiteral("widthTextField"));
    m_heightTextField = makeField(QStringLiteral("heightTextField"));
    m_angleFineTuneTextField = new RVFineTuneTextField(tr_("Angle"), bar);
    m_angleFineTuneTextField->setObjectName(QStringLiteral("angleFineTuneTextField"));
    m_angleSlider = new RVSSliderView(bar);
    m_angleSlider->setObjectName(QStringLiteral("angleSlider"));
    // The slider covers 45 degrees to each side, the same limits to which updateAngleWithValue
    // clamps.
    m_angleSlider->setMinValue(-45);
    m_angleSlider->setMaxValue(45);
    m_angleSlider->setDefaultValue(0);
    m_angleSlider->setFixedWidth(140);
    // The angle reads on the button beside the slider, not a second time above it.
    m_angleSlider->setNumberFormatter([](double) { return QString(); });
    m_angleValueBtn = makeButton(angleTitle(0), QStringLiteral("angleValueBtn"), bar);
    m_ruleOfThirdsButton = makeButton(tr_("Thirds"), QStringLiteral("ruleOfThirdsButton"), bar);
    m_goldenRationButton = makeButton(tr_("Golden"), QStringLiteral("goldenRationButton"), bar);
    // These four buttons stay local variables, since nothing but their click connection needs them
    // later.
    RVAbstractButton* rotate = makeButton(tr_("Rotate"), QStringLiteral("rotateButton"), bar);
    RVAbstractButton* flipHor = makeButton(tr_("Flip H"), QStringLiteral("flipHorButton"), bar);
    RVAbstractButton* flipVert = makeButton(tr_("Flip V"), QStringLiteral("flipVertButton"), bar);
    RVAbstractButton* reset = makeButton(tr_("Reset"), QStringLiteral("resetButton"), bar);
    m_cancelButton = makeButton(tr_("Cancel"), QStringLiteral("cancelButton"), bar);
    m_applyButton = makeButton(tr_("Apply"), QStringLiteral("applyButton"), bar);

    row->addWidget(makeCaption(tr_("CROP"), bar));
    row->addWidget(m_btnRatio);
    row->addWidget(m_lockButton);
    row->addWidget(m_widthTextField);
    row->addWidget(makeCaption(QStringLiteral("×"), bar));
    row->addWidget(m_heightTextField);
    row->addSpacing(10);
    row->addWidget(m_angleFineTuneTextField);
    row->addWidget(m_angleSlider);
    row->addWidget(m_angleValueBtn);
    row->addSpacing(10);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ruleOfThirdsButton, m_goldenRationButton, rotate, flipHor, flipVert})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(reset);
    row->addWidget(m_cancelButton);
    row->addWidget(m_applyButton);

    connect(m_btnRatio, &QAbstractButton::clicked, this, [this] { btnRatioPressed(); });
    connect(m_lockButton, &QAbstractButton::clicked, this, [this] {
        // The button is flipped before the call because toggleLockButton takes its pushed state as
        // the new choice.
        m_lockButton->setPushed(!m_lockButton->pushed());
        toggleLockButton();
    });
    connect(m_widthTextField, &QLineEdit::editingFinished, this, [this] { widthChanged(); });
    connect(m_heightTextField, &QLineEdit::editingFinished, this, [this] { heightChanged(); });
    // Edits made by key go through the same two methods as editingFinished, so both ways of
    // committing a size follow the same rules.
    RVSizeFieldKeys::install(m_widthTextField, m_heightTextField, bar, this, [this](QLineEdit* field) {
        field == m_widthTextField ? widthChanged() : heightChanged();
    });
    connect(m_angleValueBtn, &QAbstractButton::clicked, this, [this] { btnAnglePressed(); });
    connect(m_ruleOfThirdsButton, &QAbstractButton::clicked, this, [this] { toggleGuides(false); });
    connect(m_goldenRationButton, &QAbstractButton::clicked, this, [this] { toggleGuides(true); });
    connect(rotate, &QAbstractButton::clicked, this, [this] { rotateButtonClicked(); });
    connect(flipHor, &QAbstractButton::clicked, this, [this] { flipHorButtonClicked(); });
    connect(flipVert, &QAbstractButton::clicked, this, [this] { flipVertButtonClicked(); });
    connect(reset, &QAbstractButton::clicked, this, [this] { btnResetPressed(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelButtonClick(); });
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { applyButtonClick(); });
    return bar;
}

void RVCropModeViewController::viewDidLoad()
{
    // Without settings or a document the bar stays unwired: no observers, no slider handlers and
    // no first values.
    RVCropModeSettings* settings = this->settings();
    const auto doc = mainModel();
    if (!settings || !doc)
        return;
    if (const auto& description = settings->cropDescription())
        updateWithDescription(*description);
    const QSizeF image = settings->cropDescription() ? settings->cropDescription()->imageSize() : canvasSize();
    // An image 4000 wide allows 50 to 4000. For one only 30 wide the upper bound is raised to 50,
    // so the range never turns upside down.
    m_widthFormatter = RVCropTransformNumberFormatter(50, std::max<std::int64_t>(50, std::int64_t(image.width())));
    m_heightFormatter = RVCropTransformNumberFormatter(50, std::max<std::int64_t>(50, std::int64_t(image.height())));

    QPointer<RVCropModeViewController> self(this);
    // The handlers capture the controller by QPointer and test it, so a late notification or
    // slider event does not touch a destroyed bar.
    auto& center = RVNotificationCenter::defaultCenter();
    const void* state = doc->appStateSender();
    m_observers.push_back(center.observe(kRVTransitChangeCheckNotification, state, [self](const RVNotification& n) {
        if (self)
            self->appTransitChangeCheck(n.userInfo.value(kRVApplyMode).toBool());
    }));
    m_observers.push_back(center.observe(RVDocumentKeyCommands::kCropResetNotification, state, [self](const RVNotification&) {
        if (self)
            self->btnResetPressed();
    }));
    m_observers.push_back(center.observe(kRVCropModeSettingsCropDescriptionDidChange, settings, [self](const RVNotification&) {
        if (!self)
            return;
        if (RVCropModeSettings* s = self->settings(); s && s->cropDescription())
            self->updateWithDescription(*s->cropDescription());
    }));
    // Remembers the crop as it was on entering the tool; appTransitChangeCheck puts it back on
    // cancel. It has to happen before the user can change anything.
    settings->setInitialCropDescription(settings->cropDescription());

    // The slider handlers are set only after the controls were first filled, so that first value
    // cannot count as a turn by the user.
    m_angleSlider->setSliderDidChangeValueBlock([self](double v) { if (self) self->updateAngleWithValue(v); });
    m_angleSlider->setSliderDidEndChangingValueBlock([self](double) { if (self) self->endUpdatingAngle(); });
    refreshGuidesButtons();
    // The label reports a change, not an angle, and each unit counts half a degree: a change of 4
    // at 10 degrees asks for 12. The base is the stored rotation, not the rounded text on the
    // button.
    m_angleFineTuneTextField->setValueDidChangeHandler([self](double change) {
        if (!self)
            return;
        const RVCropModeSettings* s = self->settings();
        const double current = s && s->cropDescription() ? degreesOf(s->cropDescription()->rotation()) : 0;
        self->updateAngleWithValue(change * 0.5 + current);
    });
    m_cropRatioMenu.reset();
    // Where the controls are, for the on-screen checks, once the host has shown the bar.
    RVScheduler::main().after(1.0, [self] {
        if (self)
            self->logShownControls();
    });
}

// Ratio

RVASuperMenu* RVCropModeViewController::cropRatioMenu()
{
    // The menu is built on first use and kept. Whoever changes the custom ratios must reset
    // m_cropRatioMenu, as customRatioEntered does, or the new ratio gets no row.
    if (m_cropRatioMenu)
        return m_cropRatioMenu.get();
    m_cropRatioMenu = std::make_unique<RVASuperMenu>();
    m_cropRatioMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    QPointer<RVAbstractButton> button = m_btnRatio;
    // Releases the button that btnRatioPressed pushed in, also when the menu closes without a
    // choice.
    m_cropRatioMenu->setCloseCallback([button] {
        if (button)
            button->setPushed(false);
    });
    QPointer<RVCropModeViewController> self(this);
    // The tag is the item's identity: it goes to cropRatioMenuItemSelected on a click, and
    // validateMenuSelection uses it to find the ratio again.
    auto add = [this, self](const QString& title, std::int64_t tag) {
        auto* item = RVAppStyleMenuItem::itemWithTitle(title, [self, tag](RVSuperMenuItem*) {
            if (self)
                self->cropRatioMenuItemSelected(tag);
        });
        item->setTag(tag);
        item->setRvIdentifier(QStringLiteral("cropRatio%1").arg(tag));
        m_cropRatioMenu->addItem(item);
    };
    auto menuTitle = [](std::int64_t tag) {
        // Built-in tags count from 1 and the list from 0, so tag 16 reads entry 15. A tag of 0, or
        // one past the end of the list, must not get here.
        return RVSLocalization::localizedStringForKey(RVCropRatios::builtIns()[int(tag - 1)].menuTitle);
    };
    // The groups fix the order of the rows. A separator follows each group, the last one too,
    // which sets off the custom entry below.
    const std::initializer_list<std::initializer_list<std::int64_t>> groups = {
        {16}, {17, 18}, {15, 13, 11, 9, 7, 5, 3}, {1}, {2, 4, 6, 8, 10, 12, 14}, {19, 20}};
    for (const auto& group : groups) {
        for (std::int64_t tag : group)
            add(menuTitle(tag), tag);
        m_cropRatioMenu->addItem(RVAppStyleMenuItem::separatorItem());
    }
    auto* custom = RVAppStyleMenuItem::itemWithTitle(tr_("Enter Custom..."), [self](RVSuperMenuItem*) {
        if (self)
            self->enterCustomAspectRatioPressed();
    });
    custom->setTag(RVCropRatios::kEnterCustomTag);
    custom->setRvIdentifier(QStringLiteral("cropRatioEnterCustom"));
    m_cropRatioMenu->addItem(custom);
    const QList<QSizeF>& customs = m_customRatios.ratios();
    if (!customs.isEmpty())
        m_cropRatioMenu->addItem(RVAppStyleMenuItem::separatorItem());
    // A custom ratio's tag is its list position added to kFirstCustomTag: the third one gets
    // kFirstCustomTag + 2. Tags are resolved against the current list, so menu and list must stay
    // in the same order.
    for (int i = 0; i < customs.size(); ++i)
        add(RVCropRatios::customRatioTitle(customs[i]), RVCropRatios::kFirstCustomTag + i);
    return m_cropRatioMenu.get();
}

void RVCropModeViewController::validateMenuSelection()
{
    const RVCropModeSettings* s = settings();
    // With no description the comparison runs against a default, invalid size.
    const QSizeF current = s && s->cropDescription() ? s->cropDescription()->aspectRatio() : QSizeF();
    for (RVSuperMenuItem* item : cropRatioMenu()->itemArray()) {
        if (item->isSeparatorItem())
            continue;
        // The custom entry opens a dialog and stands for no ratio, so it is excluded before its
        // tag is looked up.
        const bool on = item->tag() != RVCropRatios::kEnterCustomTag
                        && RVTCropDescription::cropRatio(RVCropRatios::ratioForTag(item->tag(), m_customRatios.ratios()), current, true);
        item->setState(on);
    }
}

void RVCropModeViewController::btnRatioPressed()
{
    // The check marks are set before the menu is shown; the call also builds the menu if there is
    // none yet.
    validateMenuSelection();
    m_btnRatio->setPushed(true);
    cropRatioMenu()->show(m_btnRatio);
    logShownMenuRows();
}

void RVCropModeViewController::logShownControls()
{
    if (!view()->isVisible())
        return;
    QStringList boxes;
    for (QWidget* w : view()->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->isVisible())
            boxes << QStringLiteral("%1 %2").arg(w->objectName(), boxOf(w, w->rect()));
    RV_LOG_DEBUG(QStringLiteral("crop bar controls: ") + boxes.join(QStringLiteral("; ")));
}

void RVCropModeViewController::logShownMenuRows()
{
    RVSuperPopoverController* popover = m_cropRatioMenu ? m_cropRatioMenu->popoverController() : nullptr;
    const RVSuperMenuView* rows = popover && popover->content() ? popover->content()->findChild<RVSuperMenuView*>() : nullptr;
    // findChild searches only below the popover's content, so the content itself is tried as well.
    if (!rows && popover)
        rows = qobject_cast<RVSuperMenuView*>(popover->content());
    if (!rows)
        return;
    QStringList boxes;
    for (RVSuperMenuItem* item : m_cropRatioMenu->itemArray())
        if (!item->isSeparatorItem())
            boxes << QStringLiteral("%1 %2").arg(item->title(), boxOf(rows, rows->rectForItem(item)));
    RV_LOG_DEBUG(QStringLiteral("crop ratio rows: ") + boxes.join(QStringLiteral("; ")));
}

void RVCropModeViewController::cropRatioMenuItemSelected(std::int64_t tag)
{
    // Each choice but the free one locks the ratio. If there is a description,
    // updateWithDescription sets the button again from the ratio that was applied.
    m_lockButton->setPushed(tag != RVCropRatios::kFreeTag);
    if (m_cropRatioMenu)
        m_cropRatioMenu->close();
    applyAspectRatio(RVCropRatios::ratioForTag(tag, m_customRatios.ratios()));
}

void RVCropModeViewController::enterCustomAspectRatioPressed()
{
    if (m_cropRatioMenu)
        m_cropRatioMenu->close();
    QPointer<RVCropModeViewController> self(this);
    // A window from an earlier call is removed through the event loop rather than at once, as it
    // may still be handling an event. The new one starts with its fields at 1.
    if (m_cropRatioWindow)
        m_cropRatioWindow->deleteLater();
    m_cropRatioWindow = new RVCropCustomRatioWindow(view()->window(), [self](const QSizeF& ratio) {
        // With the controller gone there is nothing to apply, and true lets the dialog close.
        return self ? self->customRatioEntered(ratio) : true;
    });
    // open() does not block; the result arrives through the callback.
    m_cropRatioWindow->open();
}

bool RVCropModeViewController::customRatioEntered(const QSizeF& ratio)
{
    // A newly added ratio needs a row of its own, so the menu is dropped and built again when next
    // opened.
    if (m_customRatios.addRatio(ratio))
        m_cropRatioMenu.reset();
    m_lockButton->setPushed(false);
    applyAspectRatio(ratio);
    return true;
}

void RVCropModeViewController::applyAspectRatio(const QSizeF& ratio)
{
    RVCropModeSettings* s = settings();
    // The description is edited in place, so the bar is refreshed by hand below instead of waiting
    // for the settings to report a new one.
    RVTCropDescription* description = s ? s->editableCropDescription() : nullptr;
    if (!description)
        return;
    description->setAspectRatio(ratio);
    m_btnRatio->setPushed(false);
    updateWithDescription(*description);
    // The canvas overlay works on a copy: it fits its rectangle to the new ratio from this.
    announceChange();
}

void RVCropModeViewController::toggleLockButton()
{
    RVCropModeSettings* s = settings();
    RVTCropDescription* description = s ? s->editableCropDescription() : nullptr;
    if (!description)
        return;
    const QSizeF rect = description->cropRect().size();
    // Locking freezes the present shape: a crop of 1200 by 800 becomes the ratio 1200 to 800.
    // Unlocking, or locking while the crop is empty, makes the ratio free.
    description->setAspectRatio(m_lockButton->pushed() && !rect.isEmpty() ? rect : RVAspectRatioFreeform);
    configureRatioButtonWithRatio(description->aspectRatio());
    announceChange();
}

void RVCropModeViewController::configureRatioButtonWithRatio(const QSizeF& ratio)
{
    m_btnRatio->setText(RVCropRatios::titleForRatio(ratio, m_customRatios.ratios()));
    // The two Facebook ratios shift the button's text to 8 instead of 7; the vertical offset is
    // kept.
    const bool facebook = RVTCropDescription::cropRatio(ratio, RVAspectRatioFacebookCover, true)
                          || RVTCropDescription::cropRatio(ratio, RVAspectRatioFacebookFeed, true);
    m_btnRatio->setTextOffset(QPointF(facebook ? 8 : 7, m_btnRatio->textOffset().y()));
}

void RVCropModeViewController::updateWithDescription(const RVTCropDescription& description)
{
    // Returns while there is no bar to fill, as before loadView or after the view has gone.
    if (!m_widthTextField)
        return;
    if (RVCropModeSettings* s = settings())
        if (RVTCropDescription* mine = s->editableCropDescription())
            mine->setCropRect(description.cropRect());
    // The size is cut to a whole number, not rounded: 1333.7 reads 1333. Narrowing to float first
    // absorbs tiny errors of computation, so 799.9999999 reads 800 and not 799.
    m_widthTextField->setText(QString::number(std::int64_t(float(description.cropRect().width()))));
    m_heightTextField->setText(QString::number(std::int64_t(float(description.cropRect().height()))));
    const double degrees = degreesOf(description.rotation());
    m_angleValueBtn->setText(angleTitle(degrees));
    m_angleSlider->setValue(degrees);
    // The lock has no stored state of its own; it shows whether the ratio is anything but free.
    m_lockButton->setPushed(description.aspectRatio() != RVAspectRatioFreeform);
    configureRatioButtonWithRatio(description.aspectRatio());
}

// Size

bool RVCropModeViewController::validateSizeField(QLineEdit* field, const RVCropTransformNumberFormatter& formatter)
{
    const RVFormatterParse parsed = formatter.parse(field->text());
    // The field is rewritten with the parsed value even when the text did not pass, so it holds a
    // whole number afterwards.
    field->setText(QString::number(std::int64_t(parsed.value)));
    return parsed.ok;
}

void RVCropModeViewController::sizeFieldChanged(bool width)
{
    QLineEdit* field = width ? m_widthTextField : m_heightTextField;
    RVCropModeSettings* s = settings();
    RVTCropDescription* description = s ? s->editableCropDescription() : nullptr;
    if (!field || !description)
        return;
    // Has to run before the text is read, since it replaces what was typed with the corrected
    // number.
    validateSizeField(field, width ? m_widthFormatter : m_heightFormatter);
    const double typed = field->text().toDouble();
    const QRectF rect = description->cropRect();
    // A size equal to the crop's own in float precision stops here and announces nothing. That
    // matters because applyButtonClick runs this for both fields, edited or not.
    if (float(typed) == float(width ? rect.width() : rect.height()))
        return;
    const QSizeF canvas = canvasSize();
    // A canvas width of 4000.6 limits the crop to 4000. The inner max keeps the upper bound at 0
    // or more when the canvas size is invalid, as std::clamp needs bounds in order.
    const double limit = std::floor(width ? canvas.width() : canvas.height());
    const double value = std::clamp(typed, 0.0, std::max(0.0, limit));
    // A locked ratio keeps its proportion and the crop stays on the image.
    const std::optional<double> proportion = RVCropRatios::proportion(description->aspectRatio(), canvas);
    // Only the edited side carries a value; the other is passed as nullopt, not as its old size.
    const QRectF resized = RVCropModeSettings::resizedCropRect(rect, width ? std::optional(value) : std::nullopt,
                                                               width ? std::nullopt : std::optional(value), proportion, canvas);
    description->setCropRect(resized);
    // Both fields are filled again, because the resized crop may differ from the typed number and
    // may have changed on the other side too.
    updateWithDescription(*description);
    announceChange({{QStringLiteral("param"), width ? QStringLiteral("width") : QStringLiteral("height")}});
}

// Angle

void RVCropModeViewController::installRotation(double degrees, bool adjusting)
{
    RVCropModeSettings* s = settings();
    if (!s || !s->cropDescription())
        return;
    // Works on a copy rebuilt from the dictionary and installs it whole, so the settings receive
    // crop, rotation and adjusting flag together.
    RVTCropDescription next(s->cropDescription()->cropDescriptionDictionary());
    // The turn shrinks the crop to stay on the picture, always from the crop as the user last
    // set it, so turning back gives it back.
    if (next.cropRect() != m_lastTurnFit)
        m_turnBase = next.cropRect();
    // A description that does not know its image size falls back to the canvas.
    const QSizeF image = next.imageSize().isEmpty() ? canvasSize() : next.imageSize();
    // The result is remembered to tell the turn's own crop from one set by the user. If the next
    // call finds this same rectangle, m_turnBase stays; if not, the new rectangle becomes the
    // base. Turning to 10 degrees and then to 5 thus fits both times from the same base, and the
    // crop does not shrink step by step.
    m_lastTurnFit = RVCropTurnFit::fitted(m_turnBase, image, radiansOf(degrees));
    next.setCropRect(m_lastTurnFit);
    next.setRotation(radiansOf(degrees));
    next.setIsAdjustingRotation(adjusting);
    s->setCropDescription(next);
    announceChange();
}

void RVCropModeViewController::updateAngleWithValue(double degrees)
{
    // The fine-tune label can ask for more than the slider offers: a change of 6 at 44 degrees
    // gives 47 and ends at 45.
    const double clamped = std::clamp(degrees, -45.0, 45.0);
    m_angleValueBtn->setText(angleTitle(clamped));
    installRotation(clamped, true);
}

void RVCropModeViewController::endUpdatingAngle()
{
    const RVCropModeSettings* s = settings();
    // Installs the stored angle once more with the adjusting flag off, which marks the end of the
    // drag. The crop still equals the last fit, so the base stays as it was.
    installRotation(s && s->cropDescription() ? degreesOf(s->cropDescription()->rotation()) : 0, false);
}

void RVCropModeViewController::btnAnglePressed()
{
    QPointer<RVCropModeViewController> self(this);
    // Takes the number off the button's text, so "-12.50°" starts the popover at -12.5. Without a
    // match the capture is empty and converts to 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?"));
    const double start = leadingNumber.match(m_angleValueBtn->text()).captured(0).toDouble();
    // The popover shares the slider's range and handlers, so both ways of turning behave alike.
    // Its last callback drops the stored controller.
    m_angleSliderPopoverController = GXCommon::createAndPresentSingleSliderPopover(
        m_angleValueBtn, {-45, 45, 0}, start, -10, [self](double v) { if (self) self->updateAngleWithValue(v); },
        [self](double) { if (self) self->endUpdatingAngle(); },
        [self] {
            if (self)
                self->m_angleSliderPopoverController = nullptr;
        });
}

// Guides, turns, reset

void RVCropModeViewController::refreshGuidesButtons()
{
    const RVCropModeSettings* s = settings();
    // A guides type other than 0 counts as golden. Without a description the thirds button is
    // pushed, so exactly one of the two is in at any time.
    const bool golden = s && s->cropDescription() && s->cropDescription()->guidesType() != 0;
    m_goldenRationButton->setPushed(golden);
    m_ruleOfThirdsButton->setPushed(!golden);
}

void RVCropModeViewController::toggleGuides(bool goldenRatio)
{
    if (RVCropModeSettings* s = settings())
        if (RVTCropDescription* description = s->editableCropDescription()) {
            description->setGuidesType(goldenRatio ? 1 : 0);
            announceChange();
        }
    // Runs even if nothing could be changed, so the buttons go back to what the description says.
    refreshGuidesButtons();
}

void RVCropModeViewController::rotateFlip(std::int64_t operation)
{
    const auto doc = mainModel();
    // The turn goes straight to the image processor; the bar changes neither its fields nor the
    // description here.
    if (const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr)
        processor->rotateFlip(operation);
}

void RVCropModeViewController::btnResetPressed()
{
    // This is also reached from the reset key command, not only from the button.
    RVCropModeSettings* s = settings();
    if (!s)
        return;
    s->resetCropDescriptionToOriginalImageSize(canvasSize());
    m_lockButton->setPushed(true);
    announceChange();
}

void RVCropModeViewController::announceChange(const QVariantMap& userInfo)
{
    // The settings object is the sender, so listeners can tell this document's crop from
    // another's.
    if (RVCropModeSettings* s = settings())
        RVNotificationCenter::defaultCenter().post(kRVCropDescParamDidChangeNotification, s, userInfo);
}

// Leaving

void RVCropModeViewController::applyButtonClick()
{
    // A corrected size is applied as corrected before the tool closes.
    for (bool width : {true, false})
        sizeFieldChanged(width);
    // Off for the rest of this event, so a second click cannot ask again while the first request
    // is being handled.
    m_applyButton->setEnabled(false);
    if (const auto state = appState())
        state->onSubbarApplyOrCancel(true);
    // The mode may stay (another part refused the transition): the bar stays usable then.
    QPointer<RVAbstractButton> button = m_applyButton;
    // Runs on a later turn of the main loop. The lambda holds just the button, by QPointer, since
    // the bar may have been torn down by then.
    RVScheduler::main().async([button] {
        if (button)
            button->setEnabled(true);
    });
}

void RVCropModeViewController::cancelButtonClick()
{
    // Follows the same pattern as Apply, but commits no size field first, since the crop is to be
    // given up.
    m_cancelButton->setEnabled(false);
    if (const auto state = appState())
        state->onSubbarApplyOrCancel(false);
    QPointer<RVAbstractButton> button = m_cancelButton;
    RVScheduler::main().async([button] {
        if (button)
            button->setEnabled(true);
    });
}

void RVCropModeViewController::appTransitChangeCheck(bool apply)
{
    const auto state = appState();
    RVCropModeSettings* s = settings();
    const auto doc = mainModel();
    // The holding test keeps a second check, arriving while an apply is pending, from retaining
    // the transition twice; there would be only one release for both.
    if (!state || !s || !doc || m_holding)
        return;
    // Retained before any other work, so the transition cannot finish while the crop is being
    // applied or put back.
    state->transitRetain(RV_TRANSIT_TAG);
    m_holding = true;
    const RVImageProcessorPtr processor = doc->imageProcessor();
    // An apply with nothing changed takes the cancel path below, where there is no processor
    // answer to wait for.
    if (apply && s->cropDescriptionHasChanges() && processor && s->cropDescription()) {
        RVEditImageScreenAction::cropToolApply().fire();
        // The canvas lets the step go once it shows the new crop; should the engine fail to
        // answer, the step goes on after a while all the same.
        QPointer<RVCropModeViewController> self(this);
        auto& center = RVNotificationCenter::defaultCenter();
        // The observers are in place before the processor gets the crop, so an answer that comes
        // during that call is not missed. Whichever of the three arrives first ends the hold.
        for (const QString& next : {kRVTransitPreEscapeNotification, kRVTransitEndNotification, kRVForceShowSubbar})
            m_holdObservers.push_back(center.observe(next, doc->appStateSender(), [self](const RVNotification&) {
                if (!self)
                    return;
                // Only the bar's own bookkeeping is cleared here. There is no transitRelease,
                // because the canvas has already let the transition go.
                self->m_holding = false;
                RVScheduler::main().cancel(self->m_holdTimeout);
                self->m_holdObservers.clear();
            }));
        m_holdTimeout = RVScheduler::main().after(kApplyTimeout, [self] {
            // Acts only if the hold is still on. Nobody has released the transition in that case,
            // so releaseHold does it.
            if (self && self->m_holding) {
                RV_LOG_WARNING(QStringLiteral("The canvas did not show the applied crop in time; the crop tool closes."));
                self->releaseHold();
            }
        });
        // Returns with the hold still on; one of the observers or the timeout ends it.
        processor->setCropDescription(*s->cropDescription());
        return;
    }
    RVEditImageScreenAction::cropToolCanceled().fire();
    // Puts back the crop recorded in viewDidLoad, so edits made in the tool are dropped.
    if (s->initialCropDescription())
        s->setCropDescription(*s->initialCropDescription());
    releaseHold();
}

void RVCropModeViewController::releaseHold()
{
    // Reads and clears the flag in one step, so each retain gets at most one release from here and
    // a repeated call does nothing.
    if (!std::exchange(m_holding, false))
        return;
    m_holdObservers.clear();
    // Stops a pending timeout, which would otherwise wake up later with nothing left to release.
    RVScheduler::main().cancel(m_holdTimeout);
    if (const auto state = appState())
        state->transitRelease(RV_TRANSIT_TAG);
}
