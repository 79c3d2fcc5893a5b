#include "RVAlert.h"

#include "RVFoundation/RVLog.h"

#include <QApplication>
#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 140;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 80;
constexpr int kLabelGap = 8;
const QSize kNoIconSize(50, 50);
// The icon's largest size that leaves the text its room: a theme may offer 256-point icons.
const QSize kLargestIconSize(64, 64);

// Fitted to its text, and wrapped (at word boundaries, and after a path's slashes) when wider
// than `width`.
QLabel* makeLabel(QWidget* parent, const QString& text, int pointSize, bool bold, int width)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
    if (label->width() > width) {
        label->setText(QString(text).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
        label->setWordWrap(true);
        label->setFixedWidth(width);
        label->setFixedHeight(label->heightForWidth(width));
    }
    return label;
}

} // namespace

bool RVAlert::canShowWindow()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString RVAlert::appPath()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(int(getppid()))).symLinkTarget();
    if (exe.isEmpty())
        return {};
    // Our bundles keep their executables at the top of the bundle folder.
    return QFileInfo(exe).absolutePath();
}

QDialog* RVAlert::makeWindow() const
{
    auto* window = new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(QString());
    window->setFixedSize(kWindowWidth, kWindowHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = screen->geometry();
        window->move(frame.topLeft() + QPoint(frame.width() / 2 - kWindowWidth / 2, frame.height() / 2 - kWindowHeight / 2));
    } else {
        window->move(-kWindowWidth / 2, -kWindowHeight / 2);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QStringLiteral("okButton"));
    QFont buttonFont = ok->font();
    buttonFont.setPointSize(13);
    ok->setFont(buttonFont);
    ok->setDefault(true);
    const int buttonHeight = ok->sizeHint().height();
    ok->setGeometry(kWindowWidth - kMargin - kButtonWidth, kWindowHeight - kMargin - buttonHeight, kButtonWidth,
                    buttonHeight);
    QObject::connect(ok, &QPushButton::clicked, window, &QDialog::accept);

    const QString path = appPath();
    RV_LOG_INFO(QStringLiteral("Path: %1").arg(path));
    QIcon icon;
    if (!path.isEmpty())
        icon = QFileIconProvider().icon(QFileInfo(path));
    const QList<QSize> sizes = icon.availableSizes();
    QSize imageSize = icon.isNull() ? kNoIconSize : (sizes.isEmpty() ? QSize(32, 32) : sizes.last());
    imageSize = imageSize.boundedTo(kLargestIconSize);
    auto* image = new QLabel(window);
    image->setObjectName(QStringLiteral("iconView"));
    image->setGeometry(kMargin, kMargin, imageSize.width(), imageSize.height());
    if (!icon.isNull())
        image->setPixmap(icon.pixmap(imageSize));

    const int textLeft = imageSize.width() + kMargin + kLabelGap;
    const int textWidth = kWindowWidth - textLeft - kMargin;
    QLabel* title = makeLabel(window, m_title, 13, true, textWidth);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->move(textLeft, kMargin);
    QLabel* message = makeLabel(window, m_message, 11, false, textWidth);
    message->setObjectName(QStringLiteral("messageLabel"));
    message->move(textLeft, title->geometry().bottom() + 1 + kLabelGap);
    // A longer message makes the window taller, above the button, so all of it shows.
    const int needed = message->geometry().bottom() + 1 + kLabelGap + buttonHeight + kMargin;
    if (needed > kWindowHeight) {
        window->setFixedSize(kWindowWidth, needed);
        ok->move(ok->x(), needed - kMargin - buttonHeight);
        window->move(window->x(), window->y() - (needed - kWindowHeight) / 2);
    }
    return window;
}

void RVAlert::run()
{
    if (!canShowWindow()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(m_title), qUtf8Printable(m_message));
        return;
    }
    std::unique_ptr<QApplication> app;
    static int argc = 1;
    static char name[] = "CorvaneVarionBridge";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);
    std::unique_ptr<QDialog> window(makeWindow());
    window->exec();
}
