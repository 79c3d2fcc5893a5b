/*
 * Collects what goes with the photo and shows how far its upload has come. The getters read the
 * controls at the moment of the call, and the pop-ups' titles are turned back into the client's
 * numbers through the same maps that filled them. Signing out clears the client's authentication
 * and then calls the owner's callback, which rebuilds the sheet. setUploading starts and ends the
 * busy state, and setProgress moves the bar in between.
 */
#include "Application/UserStories/Share500px/Views/RVShareView.h"

#include "Common/Controls/RVButton.h"
#include "RV500px/API/RVAPIHelper.h"
#include "RV500px/API/RVApiRequest.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSPopUpButton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key), QString());
}

// Adds the titles in ascending order of their numbers, as a QMap iterates by key, and passes each
// number along with its title.
void fill(RVSPopUpButton* popUp, const QMap<qint64, QString>& titles)
{
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        popUp->addItemWithTitle(it.value(), it.key());
    popUp->setFocusPolicy(Qt::StrongFocus);
    QPalette palette = popUp->palette();
    palette.setColor(QPalette::ButtonText, QColor::fromRgbF(206 / 255.0f, 206 / 255.0f, 206 / 255.0f, 1));
    popUp->setPalette(palette);
}

// The number whose title is the selected one (the last such; 0 when none).
qint64 numberForTitle(const QMap<qint64, QString>& titles, const QString& title)
{
    qint64 number = 0;
    // The loop does not stop at a match, so the highest number wins among equal titles: with 1 =
    // A, 4 = B and 7 = B, the title B gives 7.
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        if (it.value() == title)
            number = it.key();
    return number;
}

} // namespace

RVShareView::RVShareView(bool hasLocation)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* account = new QHBoxLayout;
    m_emailTextField = new QLabel(this);
    m_emailTextField->setObjectName(QStringLiteral("emailTextField"));
    m_logOutButton = new RVGreenHighlightButton(this);
    m_logOutButton->setObjectName(QStringLiteral("logOutButton"));
    m_logOutButton->setText(text("Sign Out"));
    m_logOutButton->setFontColor(QColor(150, 150, 150));
    account->addWidget(m_emailTextField, 1);
    account->addWidget(m_logOutButton);
    layout->addLayout(account);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameTextField = new QLineEdit(this);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_nameTextField->setPlaceholderText(text("Title"));
    form->addRow(text("Title"), m_nameTextField);

    m_descriptionTextField = new QPlainTextEdit(this);
    m_descriptionTextField->setObjectName(QStringLiteral("descriptionTextField"));
    m_descriptionTextField->setPlaceholderText(text("Description"));
    m_descriptionTextField->setFixedHeight(80);
    QFont font(QStringLiteral("Roboto Light"));
    font.setPixelSize(14);
    m_descriptionTextField->setFont(font);
    QPalette palette = m_descriptionTextField->palette();
    palette.setColor(QPalette::Text, QColor::fromRgbF(208 / 255.0f, 208 / 255.0f, 208 / 255.0f, 1));
    m_descriptionTextField->setPalette(palette);
    // A plain text edit takes Tab as input, so the key has to be caught before it gets there; see
    // eventFilter.
    m_descriptionTextField->installEventFilter(this);
    form->addRow(text("Description"), m_descriptionTextField);

    m_categoryPopUpButton = new RVSPopUpButton(this);
    m_categoryPopUpButton->setObjectName(QStringLiteral("categoryPopUpButton"));
    fill(m_categoryPopUpButton, RVAPIHelper::categories());
    form->addRow(text("Category"), m_categoryPopUpButton);

    m_privatecyPopUpButton = new RVSPopUpButton(this);
    m_privatecyPopUpButton->setObjectName(QStringLiteral("privatecyPopUpButton"));
    fill(m_privatecyPopUpButton, RVAPIHelper::privacies());
    form->addRow(text("Privacy"), m_privatecyPopUpButton);
    layout->addLayout(form);

    m_includeLocationButton = new QCheckBox(text("Include location"), this);
    m_includeLocationButton->setObjectName(QStringLiteral("includeLocationButton"));
    // Sending the location is opt-in: the box starts unticked, and is hidden when the photo has
    // none.
    m_includeLocationButton->setChecked(false);
    m_includeLocationButton->setVisible(hasLocation);
    layout->addWidget(m_includeLocationButton);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(6);
    m_progressBar->hide();
    layout->addWidget(m_progressBar);
    layout->addStretch(1);

    setTabOrder(m_nameTextField, m_descriptionTextField);
    setTabOrder(m_descriptionTextField, m_categoryPopUpButton);
    setTabOrder(m_categoryPopUpButton, m_privatecyPopUpButton);
    setTabOrder(m_privatecyPopUpButton, m_includeLocationButton);

    // The authentication goes first, because the callback rebuilds the sheet and its button row
    // from the state left behind. Without a callback the view stays as it is.
    connect(m_logOutButton, &QAbstractButton::clicked, this, [this] {
        RVApiRequest::removeUserAuthentication();
        if (m_closeCallback)
            m_closeCallback();
    });
}

bool RVShareView::eventFilter(QObject* watched, QEvent* event)
{
    // Tab in the description inserts nothing and goes to the name field.
    if (watched == m_descriptionTextField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Returning true stops the event, so no tab character reaches the text. Shift+Tab arrives
        // as Key_Backtab and is not caught here.
        m_nameTextField->setFocus(Qt::TabFocusReason);
        return true;
    }
    return RVView::eventFilter(watched, event);
}

QString RVShareView::getName() const
{
    return m_nameTextField->text();
}

QString RVShareView::getDescription() const
{
    return m_descriptionTextField->toPlainText();
}

// Goes by the selected title, so two categories with the same title could not be told apart. 0
// means that no title matched.
qint64 RVShareView::getCategory() const
{
    return numberForTitle(RVAPIHelper::categories(), m_categoryPopUpButton->titleOfSelectedItem());
}

qint64 RVShareView::getPrivacy() const
{
    return numberForTitle(RVAPIHelper::privacies(), m_privatecyPopUpButton->titleOfSelectedItem());
}

// isHidden tells whether the box itself was hidden, whereas isVisible would also be false while
// the sheet is not on screen. A hidden box counts as no.
bool RVShareView::includesLocation() const
{
    return !m_includeLocationButton->isHidden() && m_includeLocationButton->isChecked();
}

void RVShareView::setEmail(const QString& email)
{
    m_emailTextField->setText(email);
}

// Called with true before an upload and with false after it, whatever the outcome. Sign Out is
// locked too, so the view is not replaced from there in mid-upload.
void RVShareView::setUploading(bool uploading)
{
    for (QWidget* field : std::initializer_list<QWidget*>{m_nameTextField, m_descriptionTextField, m_categoryPopUpButton,
                                                          m_privatecyPopUpButton, m_includeLocationButton, m_logOutButton})
        field->setEnabled(!uploading);
    // A range of 0 to 0 makes the bar show plain activity, until the first setProgress gives it a
    // real scale.
    m_progressBar->setRange(0, 0);
    m_progressBar->setVisible(uploading);
}

void RVShareView::setProgress(qint64 sent, qint64 total)
{
    // An unknown or zero total would mean a division by zero or a senseless share; the bar keeps
    // showing activity.
    if (total <= 0)
        return;
    m_progressBar->setRange(0, 1000);
    // Scaled to thousandths, which fits an int whatever the file's size. Multiplying first keeps
    // the fraction: 1 of 4 bytes gives 1000 / 4 = 250, while dividing first would give 0.
    m_progressBar->setValue(int(sent * 1000 / total));
}
